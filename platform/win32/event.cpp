/*
 * Implements Event on a manual-reset Win32 event, which stays set for every waiter until Reset is
 * called. Create returns an Event only when the system gave a handle; a moved-from Event has no
 * impl_, so it may only be assigned to or destroyed.
 */
#include "platform/event.h"

#include "platform/win32/event_impl.h"
#include "platform/win32/system_outcome.h"

namespace platform {

std::optional<Event> Event::Create(bool initiallySignalled, Outcome* failure) {
  auto impl = std::make_unique<Impl>();
  impl->handle = win32::UniqueHandle(CreateEventA(nullptr, TRUE, initiallySignalled, nullptr));
  if (!impl->handle) {
    if (failure != nullptr) *failure = win32::LastErrorOutcome();
    return std::nullopt;
  }
  return Event(std::move(impl));
}

Event::Event(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Event::Event(Event&&) noexcept = default;
Event& Event::operator=(Event&&) noexcept = default;
Event::~Event() = default;

void Event::Set() {
  SetEvent(impl_->handle.get());
}

void Event::Reset() {
  ResetEvent(impl_->handle.get());
}

// The zero time-out makes this a test that never blocks, and waiting on a manual-reset event does
// not clear it.
bool Event::IsSet() const {
  return WaitForSingleObject(impl_->handle.get(), 0) == WAIT_OBJECT_0;
}

}  // namespace platform
