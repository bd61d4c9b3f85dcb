/*
 * Keeps an event's state in an atomic flag that stays set until Reset, and mirrors it into an
 * eventfd when a poller needs one. Set and EnterPoll both write the eventfd, but only while
 * `written` is false, so it never holds more than one count; Reset drains it.
 */
#include "platform/event.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/posix/event_impl.h"

namespace platform {

std::optional<Event> Event::Create(bool initiallySignalled, Outcome* failure) {
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) {
    if (failure) *failure = Outcome::Of(Status::Failed, errno);
    return std::nullopt;
  }
  auto impl = std::make_unique<Impl>();
  impl->fd = fd;
  Event event(std::move(impl));
  // No poller can have entered yet, so this sets the flag and writes nothing to the eventfd.
  if (initiallySignalled) event.Set();
  return event;
}

Event::Event(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Event::Event(Event&&) noexcept = default;
Event& Event::operator=(Event&&) noexcept = default;

Event::~Event() {
  // A moved-from Event has a null impl_ and no descriptor to close.
  if (impl_) close(impl_->fd);
}

namespace {

// Cannot fail short of a bad descriptor: the counter never nears its limit, and only a count
// that was written is read.
void Signal(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(fd, &one, sizeof one);
}

void Drain(int fd) {
  std::uint64_t count;
  [[maybe_unused]] const ssize_t n = read(fd, &count, sizeof count);
}

}  // namespace

void Event::Set() {
  std::lock_guard lock(impl_->change);
  if (impl_->signalled.load(std::memory_order_relaxed)) return;
  if (impl_->pollers > 0 && !impl_->written) {
    Signal(impl_->fd);
    impl_->written = true;
  }
  // Release pairs with the acquire in IsSet: a thread that sees the flag also sees what was
  // written before Set.
  impl_->signalled.store(true, std::memory_order_release);
}

void Event::Reset() {
  std::lock_guard lock(impl_->change);
  if (!impl_->signalled.load(std::memory_order_relaxed)) return;
  if (impl_->written) {
    Drain(impl_->fd);
    impl_->written = false;
  }
  impl_->signalled.store(false, std::memory_order_release);
}

void Event::Impl::EnterPoll() {
  std::lock_guard lock(change);
  ++pollers;
  if (signalled.load(std::memory_order_relaxed) && !written) {
    Signal(fd);  // set before this poller came in: poll must see it
    written = true;
  }
}

void Event::Impl::LeavePoll() {
  std::lock_guard lock(change);
  // A written count stays in the eventfd; `written` remembers it, so the next EnterPoll does not
  // add another.
  --pollers;
}

bool Event::IsSet() const {
  return impl_->signalled.load(std::memory_order_acquire);
}

}  // namespace platform
