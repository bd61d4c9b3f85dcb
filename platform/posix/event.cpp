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
  if (initiallySignalled) event.Set();
  return event;
}

Event::Event(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Event::Event(Event&&) noexcept = default;
Event& Event::operator=(Event&&) noexcept = default;

Event::~Event() {
  if (impl_) close(impl_->fd);
}

void Event::Set() {
  std::lock_guard lock(impl_->change);
  if (impl_->signalled.load(std::memory_order_relaxed)) return;
  const std::uint64_t one = 1;
  // Cannot fail short of a bad descriptor: the counter never nears its limit.
  [[maybe_unused]] const ssize_t n = write(impl_->fd, &one, sizeof one);
  impl_->signalled.store(true, std::memory_order_release);
}

void Event::Reset() {
  std::lock_guard lock(impl_->change);
  if (!impl_->signalled.load(std::memory_order_relaxed)) return;
  std::uint64_t count;
  [[maybe_unused]] const ssize_t n = read(impl_->fd, &count, sizeof count);
  impl_->signalled.store(false, std::memory_order_release);
}

bool Event::IsSet() const {
  return impl_->signalled.load(std::memory_order_acquire);
}

}  // namespace platform
