// The test's own TCP server on Windows (Winsock; under Wine, the host's sockets).
#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "tests/support/loopback_server.h"

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

// The static is initialised once, even with several threads, and keeps the result: after a failed
// start every later call throws too. Nothing here calls WSACleanup, so Winsock stays up until the
// process ends.
void StartWinsockOnce() {
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("WSAStartup failed");
}

// Waits for the socket to become readable (or writable); false when the time ran out.
bool WaitFor(std::intptr_t fd, bool write, Clock::time_point deadline) {
  // Microseconds, because select takes a timeval. Rounding up keeps a wait from ending just before
  // the deadline.
  const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - Clock::now()).count();
  const long micros = left > 0 ? static_cast<long>(left) : 0;
  // Split into whole seconds and the rest: 1500000 microseconds become 1 and 500000. Zero in both
  // makes select look once and return.
  timeval limit{micros / 1000000, micros % 1000000};
  fd_set set;
  FD_ZERO(&set);
  FD_SET(static_cast<SOCKET>(fd), &set);
  // Winsock ignores the first argument, so 0 will do. Both a time-out (0) and SOCKET_ERROR (-1)
  // come out as false.
  return select(0, write ? nullptr : &set, write ? &set : nullptr, nullptr, &limit) > 0;
}

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Closes at most once per handle, because the caller's variable is set to -1. SOCKET is unsigned,
// hence the cast back from the signed form in which the class keeps it.
void CloseFd(std::intptr_t& fd) {
  if (fd >= 0) closesocket(static_cast<SOCKET>(fd));
  fd = -1;
}

// Gives -1 on failure, the class's mark for no socket. The listener and the backlog fillers both
// come from here, so neither accept nor connect can block on them.
std::intptr_t NonBlockingSocket() {
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return -1;
  u_long on = 1;
  ioctlsocket(s, FIONBIO, &on);
  return static_cast<std::intptr_t>(s);
}

// Winsock reports through its own per-thread error code, not errno. Ask right after the failed
// call, before another Winsock call can replace the code.
bool WouldBlock() {
  return WSAGetLastError() == WSAEWOULDBLOCK;
}

}  // namespace

LoopbackServer::LoopbackServer(Backlog backlog) {
  // Must come before the first socket call, which fails while Winsock is not started.
  StartWinsockOnce();
  listener_ = NonBlockingSocket();
  if (listener_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in address = Loopback(0);
  if (bind(static_cast<SOCKET>(listener_), reinterpret_cast<sockaddr*>(&address), sizeof address) !=
          0 ||
      listen(static_cast<SOCKET>(listener_), backlog == Backlog::Full ? 0 : 4) != 0) {
    // The destructor does not run for a constructor that throws, so the listener is closed by
    // hand.
    CloseFd(listener_);
    throw std::runtime_error("bind/listen failed");
  }
  int length = sizeof address;
  // Port 0 in the bind let the system choose; this fetches the chosen number for port() and Name.
  getsockname(static_cast<SOCKET>(listener_), reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  if (backlog == Backlog::Full) {
    for (int i = 0; i < 3; ++i) {
      const std::intptr_t filler = NonBlockingSocket();
      if (filler < 0) continue;
      sockaddr_in to = Loopback(port_);
      // Returns at once with the handshake merely begun, and the result is not examined. Keeping
      // the handle in backlogFillers_ holds the connection open until the destructor.
      connect(static_cast<SOCKET>(filler), reinterpret_cast<sockaddr*>(&to), sizeof to);
      backlogFillers_.push_back(filler);
    }
    // Gives the handshakes started above time to proceed before a test makes its own connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

LoopbackServer::~LoopbackServer() {
  CloseFd(connection_);
  CloseFd(listener_);
  for (std::intptr_t& filler : backlogFillers_)
    CloseFd(filler);
}

std::string LoopbackServer::Name(std::string_view scheme) const {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
}

bool LoopbackServer::Accept(std::chrono::milliseconds within) {
  // Only one connection is held at a time; the previous one is closed before the wait, so it is
  // gone even if this returns false.
  CloseFd(connection_);
  if (listener_ < 0 || !WaitFor(listener_, false, Clock::now() + within)) return false;
  const SOCKET accepted = accept(static_cast<SOCKET>(listener_), nullptr, nullptr);
  if (accepted == INVALID_SOCKET) return false;
  u_long on = 1;
  // Send, Receive and SeesClose depend on calls that return WSAEWOULDBLOCK instead of blocking; on
  // a blocking socket their deadlines would have no effect.
  ioctlsocket(accepted, FIONBIO, &on);
  connection_ = static_cast<std::intptr_t>(accepted);
  return true;
}

bool LoopbackServer::Send(std::string_view bytes, std::chrono::milliseconds within) {
  // Set once for all rounds of the loop, so a client that reads slowly cannot stretch the limit.
  const Clock::time_point deadline = Clock::now() + within;
  while (!bytes.empty()) {
    const int n =
        send(static_cast<SOCKET>(connection_), bytes.data(), static_cast<int>(bytes.size()), 0);
    if (n > 0) {
      // A send may take only part: if 60000 of 100000 bytes go, the next round offers the
      // remaining 40000. True at the end means the system has taken them all, not that the client
      // has read them.
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && WouldBlock()) {
      if (!WaitFor(connection_, true, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

std::optional<std::string> LoopbackServer::Receive(std::size_t count,
                                                   std::chrono::milliseconds within) {
  const Clock::time_point deadline = Clock::now() + within;
  std::string bytes;
  while (bytes.size() < count) {
    char buffer[65536];
    // The request is capped at what is still missing, so bytes beyond count wait in the socket for
    // the next call.
    const int n = recv(static_cast<SOCKET>(connection_), buffer,
                       static_cast<int>(std::min(sizeof buffer, count - bytes.size())), 0);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && WouldBlock()) {
      if (!WaitFor(connection_, false, deadline)) return std::nullopt;
    } else {
      // Reached on end of stream (0) and on errors other than would-block. What had arrived so far
      // is not handed out.
      return std::nullopt;
    }
  }
  return bytes;
}

std::string LoopbackServer::ReceiveSome(std::size_t most, std::chrono::milliseconds within) {
  std::string bytes(most, '\0');
  if (!WaitFor(connection_, false, Clock::now() + within)) return {};
  const int n = recv(static_cast<SOCKET>(connection_), bytes.data(), static_cast<int>(most), 0);
  // Cuts the buffer to what came; 0 (end of stream) and -1 (error) both leave it empty, so the
  // caller cannot tell them from silence. SeesClose is the call that detects an end.
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return bytes;
}

bool LoopbackServer::SeesClose(std::chrono::milliseconds within) {
  const Clock::time_point deadline = Clock::now() + within;
  for (;;) {
    // Only a place to drain into: unread data comes before the end of stream and is discarded on
    // the way to it.
    char buffer[4096];
    const int n = recv(static_cast<SOCKET>(connection_), buffer, sizeof buffer, 0);
    if (n == 0) return true;
    if (n < 0 && WouldBlock()) {
      if (!WaitFor(connection_, false, deadline)) return false;
    } else if (n < 0) {
      return true;  // reset: closed as well
    }
  }
}

void LoopbackServer::CloseConnection() {
  CloseFd(connection_);
}

void LoopbackServer::ResetConnection() {
  if (connection_ < 0) return;
  const linger abort{1, 0};  // closing with a zero linger time sends a reset
  setsockopt(static_cast<SOCKET>(connection_), SOL_SOCKET, SO_LINGER,
             reinterpret_cast<const char*>(&abort), sizeof abort);
  CloseFd(connection_);
}

void LoopbackServer::StopListening() {
  // Leaves an accepted connection and port_ untouched, so a test can go on with the open
  // connection while new ones to the same address are refused.
  CloseFd(listener_);
}

}  // namespace test_support
