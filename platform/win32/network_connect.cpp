// Making a network port's connection on Windows: Winsock started once, each address the host
// stands for in turn, a non-blocking connect() waited for with select() until the deadline,
// keep-alive set first; then the socket's event (WSAEventSelect) and the wake-up event.
#include <mutex>

#include "platform/name_lookup.h"
#include "platform/network_failure.h"
#include "platform/network_link.h"
#include "platform/win32/network_link_impl.h"
#include "platform/win32/system_outcome.h"

namespace platform {

namespace win32 {

// The static local runs WSAStartup once, even when several threads arrive together, and keeps the
// outcome: a failed start is returned to later callers without another try. WSAStartup returns its
// code directly, because WSAGetLastError cannot be used before Winsock is up.
Outcome StartWinsock() {
  static const Outcome started = [] {
    WSADATA data{};
    const int failure = WSAStartup(MAKEWORD(2, 2), &data);
    return failure == 0 ? Outcome::Success() : OutcomeOfSystemCode(static_cast<DWORD>(failure));
  }();
  return started;
}

}  // namespace win32

namespace {

using win32::UniqueHandle;
using win32::UniqueSocket;

// A peer that stops answering is given up after about 10 s of silence and probes 5 s apart (how
// many, Windows decides: ten since Vista).
constexpr ULONG kKeepAliveIdleMs = 10000;
constexpr ULONG kKeepAliveIntervalMs = 5000;

// Call this straight after the Winsock call that failed, since a later call may replace the
// thread's last error.
Outcome SocketFailure() {
  return win32::OutcomeOfSystemCode(static_cast<DWORD>(WSAGetLastError()));
}

void SetConnectionOptions(SOCKET socket) {
  // Best effort: a system that lacks one still connects, only less watchfully.
  const BOOL on = TRUE;
  setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on);
  tcp_keepalive keepAlive{1, kKeepAliveIdleMs, kKeepAliveIntervalMs};
  DWORD returned = 0;
  WSAIoctl(socket, SIO_KEEPALIVE_VALS, &keepAlive, sizeof keepAlive, nullptr, 0, &returned, nullptr,
           nullptr);
  // Sends small writes at once instead of holding them back to be joined with later ones.
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

struct Attempt {
  UniqueSocket socket;
  Outcome failure;
};

// Gives back either a connected socket with no failure, or an empty socket with the reason. On the
// early returns the outcome is built before the local socket is closed, so closing cannot disturb
// the error code being read.
Attempt ConnectOne(const SocketAddress& address, Clock::time_point deadline) {
  UniqueSocket socket(
      WSASocketW(address.family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED));
  if (!socket.valid()) return {{}, SocketFailure()};
  SetConnectionOptions(socket.get());
  u_long nonBlocking = 1;
  if (ioctlsocket(socket.get(), FIONBIO, &nonBlocking) != 0) return {{}, SocketFailure()};
  const auto* where = reinterpret_cast<const sockaddr*>(address.bytes.data());
  if (::connect(socket.get(), where, static_cast<int>(address.length)) == 0)
    return {std::move(socket), {}};
  if (WSAGetLastError() != WSAEWOULDBLOCK) return {{}, SocketFailure()};

  const Clock::time_point now = Clock::now();
  if (now >= deadline) return {{}, NetworkOutcome(NetworkFailure::TimedOut)};
  // Rounded up so that a remainder below one microsecond does not become a zero limit, which would
  // make select poll. With 2.5 s left this is 2500000, split below into 2 s and 500000 us.
  const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - now).count();
  timeval limit{static_cast<long>(left / 1000000), static_cast<long>(left % 1000000)};
  fd_set done, failed;
  FD_ZERO(&done);
  FD_ZERO(&failed);
  FD_SET(socket.get(), &done);
  // Winsock reports a failed connect in the except set, not the write set, so without this one a
  // refusal would go unnoticed until the limit ran out.
  FD_SET(socket.get(), &failed);
  const int ready = select(0, nullptr, &done, &failed, &limit);
  if (ready == SOCKET_ERROR) return {{}, SocketFailure()};
  if (ready == 0) return {{}, NetworkOutcome(NetworkFailure::TimedOut)};
  int error = 0;
  int length = sizeof error;
  if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
    return {{}, SocketFailure()};
  // A socket in the except set has failed even if SO_ERROR gives 0; it is then reported as
  // refused, so that a failure never carries code 0.
  if (error != 0 || FD_ISSET(socket.get(), &failed))
    return {{},
            win32::OutcomeOfSystemCode(static_cast<DWORD>(error != 0 ? error : WSAECONNREFUSED))};
  return {std::move(socket), {}};
}

}  // namespace

NetworkLink::Opened NetworkLink::Connect(const NetworkAddress& address,
                                         std::chrono::milliseconds timeout) {
  if (const Outcome started = win32::StartWinsock(); !started.ok()) return {nullptr, started};
  // Fixed before the lookup, so lookup and attempts share one allowance: if 4 s of a 10 s timeout
  // go on the lookup, 6 s are left for all the addresses together.
  const Clock::time_point deadline = Clock::now() + timeout;
  const LookupResult found = LookUpHostWithin(address, timeout);
  if (!found.failure.ok()) return {nullptr, found.failure};

  // Stands only if there is no address to try; otherwise each failed attempt replaces it, and the
  // caller sees the last one.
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
    // Manual reset, because Wait clears it through WSAEnumNetworkEvents. The wake event resets
    // itself when a wait takes it, and stays set until then if nobody is waiting.
    impl->socketEvent = UniqueHandle(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    impl->wake = UniqueHandle(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    // From here on a failure ends the whole call: it concerns this process's resources, not the
    // address, and impl closes what was already made.
    if (!impl->socketEvent || !impl->wake) return {nullptr, win32::LastErrorOutcome()};
    if (WSAEventSelect(impl->socket.get(), impl->socketEvent.get(),
                       FD_READ | FD_WRITE | FD_CLOSE) != 0)
      return {nullptr, SocketFailure()};
    return {std::unique_ptr<NetworkLink>(new NetworkLink(std::move(impl))), {}};
  }
  return {nullptr, last};
}

}  // namespace platform
