#include "platform/wait.h"

#include <array>

#include "platform/win32/event_impl.h"
#include "platform/win32/system_outcome.h"

namespace platform {

static_assert(kWaitForever == INFINITE);

WaitResult WaitForAny(std::span<Event* const> events, std::uint32_t timeoutMs) {
  WaitResult result;
  std::array<HANDLE, MAXIMUM_WAIT_OBJECTS> handles{};
  if (events.size() > handles.size()) {
    result.failure = Outcome::Of(Status::Failed, ERROR_INVALID_PARAMETER);
    return result;
  }
  for (std::size_t i = 0; i < events.size(); ++i)
    handles[i] = events[i]->impl().handle.get();

  // The system moves overlapped operations along by itself; nothing to do while waiting.
  const auto count = static_cast<DWORD>(events.size());
  const DWORD woken = WaitForMultipleObjects(count, handles.data(), FALSE, timeoutMs);
  if (woken < WAIT_OBJECT_0 + count) {
    result.kind = WaitResult::Kind::Signalled;
    result.slot = woken - WAIT_OBJECT_0;
  } else if (woken == WAIT_TIMEOUT) {
    result.kind = WaitResult::Kind::TimedOut;
  } else if (woken == WAIT_FAILED) {
    result.failure = win32::LastErrorOutcome();
  } else {
    // WAIT_ABANDONED_0 + i: only mutexes are abandoned, and events are no mutexes.
    result.failure = Outcome::Of(Status::Failed);
  }
  return result;
}

}  // namespace platform
