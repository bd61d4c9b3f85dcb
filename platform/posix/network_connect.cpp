// Making a network port's connection on Linux: each address the host stands for in turn, a
// non-blocking connect() waited for with poll() until the deadline, keep-alive set first.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/name_lookup.h"
#include "platform/network_failure.h"
#include "platform/network_link.h"
#include "platform/posix/network_link_impl.h"

namespace platform {
namespace {

using posix::UniqueFd;

// A peer that stops answering is given up after about 10 s of silence and three probes 5 s
// apart; data it never acknowledges, after 30 s.
constexpr int kKeepAliveIdleSeconds = 10;
constexpr int kKeepAliveIntervalSeconds = 5;
constexpr int kKeepAliveProbes = 3;
constexpr unsigned kUnacknowledgedMs = 30000;

void SetOption(int fd, int level, int name, int value) {
  // Best effort: a system that lacks one still connects, only less watchfully.
  ::setsockopt(fd, level, name, &value, sizeof value);
}

void SetConnectionOptions(int fd) {
  SetOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
  SetOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, kKeepAliveIdleSeconds);
  SetOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, kKeepAliveIntervalSeconds);
  SetOption(fd, IPPROTO_TCP, TCP_KEEPCNT, kKeepAliveProbes);
  SetOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, static_cast<int>(kUnacknowledgedMs));
  SetOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
}

struct Attempt {
  UniqueFd socket;
  Outcome failure;
};

Attempt ConnectOne(const SocketAddress& address, Clock::time_point deadline) {
  UniqueFd fd(::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
  if (!fd.valid()) return {{}, Outcome::Of(Status::Failed, errno)};
  SetConnectionOptions(fd.get());
  const auto* where = reinterpret_cast<const sockaddr*>(address.bytes.data());
  if (::connect(fd.get(), where, static_cast<socklen_t>(address.length)) == 0)
    return {std::move(fd), {}};
  if (errno != EINPROGRESS && errno != EINTR) return {{}, Outcome::Of(Status::Failed, errno)};

  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return {{}, NetworkOutcome(NetworkFailure::TimedOut)};
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    pollfd watch{fd.get(), POLLOUT, 0};
    const int polled = ::poll(&watch, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) return {{}, Outcome::Of(Status::Failed, errno)};
    if (polled == 0) continue;  // the deadline is looked at above
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) return {{}, Outcome::Of(Status::Failed, error)};
    return {std::move(fd), {}};
  }
}

}  // namespace

NetworkLink::Opened NetworkLink::Connect(const NetworkAddress& address,
                                         std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  const LookupResult found = LookUpHostWithin(address, timeout);
  if (!found.failure.ok()) return {nullptr, found.failure};

  Outcome last = NetworkOutcome(NetworkFailure::TimedOut);
  for (const SocketAddress& one : found.addresses) {
    Attempt attempt = ConnectOne(one, deadline);
    if (!attempt.socket.valid()) {
      last = attempt.failure;
      if (Clock::now() >= deadline) break;
      continue;
    }
    auto impl = std::make_unique<Impl>();
    impl->socket = std::move(attempt.socket);
    impl->wake = UniqueFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!impl->wake.valid()) return {nullptr, Outcome::Of(Status::Failed, errno)};
    return {std::unique_ptr<NetworkLink>(new NetworkLink(std::move(impl))), {}};
  }
  return {nullptr, last};
}

}  // namespace platform
