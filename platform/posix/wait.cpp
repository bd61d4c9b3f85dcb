// WaitForAny on Linux: poll() over the events' eventfds and over the descriptors of the pending
// operations attached to them, which make progress here, on the waiting thread.
#include "platform/wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/posix/event_impl.h"

namespace platform {
namespace {

using posix::Clock;

std::optional<std::size_t> LowestSignalled(std::span<Event* const> events) {
  for (std::size_t slot = 0; slot < events.size(); ++slot)
    if (events[slot]->IsSet()) return slot;
  return std::nullopt;
}

int PollTimeout(Clock::time_point now, Clock::time_point deadline) {
  if (deadline == Clock::time_point::max()) return -1;
  if (deadline <= now) return 0;
  // Round up so that a deadline is never woken for a moment early and polled again at once.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return static_cast<int>(std::min<long long>(ms, 24 * 60 * 60 * 1000));
}

}  // namespace

WaitResult WaitForAny(std::span<Event* const> events, std::uint32_t timeoutMs) {
  const Clock::time_point until = timeoutMs == kWaitForever
                                      ? Clock::time_point::max()
                                      : Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Kept per thread so that a wait, which comes once per pending read, allocates nothing.
  // WaitForAny is not re-entered on a thread: no work waits inside Progress.
  thread_local std::vector<pollfd> watches;
  thread_local std::vector<std::size_t> workStart;
  workStart.resize(events.size());
  for (;;) {
    if (auto slot = LowestSignalled(events)) return {WaitResult::Kind::Signalled, *slot, {}};

    watches.clear();
    for (Event* event : events)
      watches.push_back({event->impl().fd, POLLIN, 0});
    Clock::time_point deadline = until;
    for (std::size_t slot = 0; slot < events.size(); ++slot) {
      workStart[slot] = watches.size();
      if (posix::PendingWork* work = events[slot]->impl().work) work->AddWatches(watches, deadline);
    }

    // A time-out that has passed still polls once with 0, so the works get looked at. The works
    // progress after the events are left, so an operation that ends sets its event without
    // touching the eventfd.
    for (Event* event : events)
      event->impl().EnterPoll();
    const int polled = poll(watches.data(), watches.size(), PollTimeout(Clock::now(), deadline));
    const int pollError = errno;
    for (Event* event : events)
      event->impl().LeavePoll();
    if (polled < 0) {
      if (pollError != EINTR)
        return {WaitResult::Kind::Failed, 0, Outcome::Of(Status::Failed, pollError)};
      continue;
    }

    for (std::size_t slot = 0; slot < events.size(); ++slot) {
      if (posix::PendingWork* work = events[slot]->impl().work) {
        const std::size_t end = slot + 1 < events.size() ? workStart[slot + 1] : watches.size();
        work->Progress(
            std::span<const pollfd>(watches).subspan(workStart[slot], end - workStart[slot]));
      }
    }
    if (timeoutMs != kWaitForever && Clock::now() >= until && !LowestSignalled(events))
      return {WaitResult::Kind::TimedOut, 0, {}};
  }
}

}  // namespace platform
