// NetworkLink's transfers and waits on Linux: recv/send on the non-blocking socket, poll() over
// it and the wake-up eventfd.
#include "platform/network_link.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/network_failure.h"
#include "platform/posix/network_link_impl.h"

namespace platform {
namespace {

int PollTimeout(Clock::time_point deadline) {
  if (deadline == Clock::time_point::max()) return -1;
  const Clock::time_point now = Clock::now();
  if (deadline <= now) return 0;
  // Rounded up, so that a deadline is never woken for a moment early and polled again at once.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return static_cast<int>(std::min<long long>(ms, 24 * 60 * 60 * 1000));
}

}  // namespace

NetworkLink::NetworkLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NetworkLink::NetworkLink(NetworkLink&&) noexcept = default;
NetworkLink& NetworkLink::operator=(NetworkLink&&) noexcept = default;
NetworkLink::~NetworkLink() = default;

NetworkLink::Transfer NetworkLink::Receive(std::span<std::uint8_t> room) {
  if (room.empty()) return {};
  for (;;) {
    const ssize_t count = ::recv(impl_->socket.get(), room.data(), room.size(), MSG_DONTWAIT);
    if (count > 0) return {static_cast<std::size_t>(count), {}};
    if (count == 0) return {0, NetworkOutcome(NetworkFailure::ClosedByServer)};
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
    return {0, Outcome::Of(Status::Failed, errno)};
  }
}

NetworkLink::Transfer NetworkLink::Send(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  for (;;) {
    // MSG_NOSIGNAL: a connection the server has closed fails the call instead of raising SIGPIPE.
    const ssize_t count =
        ::send(impl_->socket.get(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (count >= 0) return {static_cast<std::size_t>(count), {}};
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
    return {0, Outcome::Of(Status::Failed, errno)};
  }
}

NetworkLink::Readiness NetworkLink::Wait(bool read, bool write, Clock::time_point deadline) {
  // A socket watched for nothing is left out: poll would still report its hang-up, and a wait
  // that is not ready to read could not act on it.
  const short wanted = static_cast<short>((read ? POLLIN : 0) | (write ? POLLOUT : 0));
  pollfd watches[2] = {{wanted != 0 ? impl_->socket.get() : -1, wanted, 0},
                       {impl_->wake.get(), POLLIN, 0}};
  Readiness readiness;
  if (::poll(watches, 2, PollTimeout(deadline)) < 0) {
    if (errno != EINTR) readiness.failure = Outcome::Of(Status::Failed, errno);
    return readiness;
  }
  if (watches[1].revents & POLLIN) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t drained = ::read(impl_->wake.get(), &count, sizeof count);
  }
  const short ready = watches[0].revents;
  readiness.readable = read && (ready & (POLLIN | POLLHUP | POLLERR | POLLRDHUP)) != 0;
  readiness.writable = write && (ready & (POLLOUT | POLLHUP | POLLERR)) != 0;
  return readiness;
}

void NetworkLink::Wake() {
  const std::uint64_t one = 1;
  // Cannot fail short of a bad descriptor: the count is drained by every wait.
  [[maybe_unused]] const ssize_t written = ::write(impl_->wake.get(), &one, sizeof one);
}

}  // namespace platform
