/*
 * Plays the server's end of a TCP connection with non-blocking sockets, so that waiting happens in
 * poll under a deadline and not inside a socket call. The constructor binds and listens, Accept
 * then fills the one connection slot, and sending, receiving and close detection work on that
 * slot. The transfer loops try the socket first and wait only when it answers EAGAIN. A handle of
 * -1 means that nothing is open, which lets the closing calls be repeated or come in any order.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "tests/support/loopback_server.h"

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds up, so 0.3 ms left still waits 1 ms instead of ending early. A passed deadline gives 0,
// since a negative time-out would make poll wait forever.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Also returns true when poll reports an error or hang-up; the socket call that follows then finds
// out which it was. A signal restarts the wait with only the time that is left.
bool WaitFor(std::intptr_t fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd watch{static_cast<int>(fd), events, 0};
    const int ready = poll(&watch, 1, RemainingMs(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Takes the handle by reference and marks it empty, so the destructor can follow StopListening or
// CloseConnection without closing a reused descriptor.
void CloseFd(std::intptr_t& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

LoopbackServer::LoopbackServer(Backlog backlog) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listener_ < 0) throw std::system_error(errno, std::generic_category(), "socket");
  sockaddr_in address = Loopback(0);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, backlog == Backlog::Full ? 0 : 4) != 0) {
    // Saved first because close may overwrite errno. The handle is closed here since the
    // destructor does not run when the constructor throws.
    const int error = errno;
    CloseFd(listener_);
    throw std::system_error(error, std::generic_category(), "bind/listen");
  }
  // The bind asked for port 0, so the number the system picked has to be read back.
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  if (backlog == Backlog::Full) {
    // Linux keeps one more than the backlog waiting to be accepted; past that it drops the
    // connection requests, and the clients wait in vain. A few make sure of it.
    for (int i = 0; i < 3; ++i) {
      const std::intptr_t filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (filler < 0) continue;
      sockaddr_in to = Loopback(port_);
      // Being non-blocking, this only starts the handshake, so its result is not looked at. The
      // socket stays open in backlogFillers_ to keep its place in the queue.
      connect(static_cast<int>(filler), reinterpret_cast<sockaddr*>(&to), sizeof to);
      backlogFillers_.push_back(filler);
    }
    usleep(100 * 1000);  // the handshakes of the first complete meanwhile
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
  // The old connection goes even when no new one comes, so after a false there is no connection.
  CloseFd(connection_);
  if (listener_ < 0 || !WaitFor(listener_, POLLIN, Clock::now() + within)) return false;
  // On Linux an accepted socket does not inherit the listener's non-blocking mode, and the loops
  // below rely on EAGAIN, so it is asked for here.
  connection_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  return connection_ >= 0;
}

bool LoopbackServer::Send(std::string_view bytes, std::chrono::milliseconds within) {
  // One deadline covers the whole transfer; partial progress does not extend it.
  const Clock::time_point deadline = Clock::now() + within;
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test process.
    const ssize_t n = send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (!WaitFor(connection_, POLLOUT, deadline)) return false;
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
    // Never asks for more than is missing, so later bytes stay in the socket for the next call:
    // for 70000 bytes the first read takes at most 65536, and after a full one the next at most
    // 4464.
    const ssize_t n = recv(connection_, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (!WaitFor(connection_, POLLIN, deadline)) return std::nullopt;
    } else {
      // End of stream (0) lands here as well as errors; bytes already taken are dropped with the
      // result.
      return std::nullopt;
    }
  }
  return bytes;
}

std::string LoopbackServer::ReceiveSome(std::size_t most, std::chrono::milliseconds within) {
  std::string bytes(most, '\0');
  if (!WaitFor(connection_, POLLIN, Clock::now() + within)) return {};
  // A single read after a single wait: it does not go on collecting until the time is up. End of
  // stream and errors also give an empty string.
  const ssize_t n = recv(connection_, bytes.data(), most, 0);
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return bytes;
}

// Bytes still in front of the end of stream are read and thrown away, so call it after everything
// of interest has been received.
bool LoopbackServer::SeesClose(std::chrono::milliseconds within) {
  const Clock::time_point deadline = Clock::now() + within;
  for (;;) {
    char buffer[4096];
    const ssize_t n = recv(connection_, buffer, sizeof buffer, 0);
    if (n == 0) return true;
    if (n < 0 && errno == EAGAIN) {
      if (!WaitFor(connection_, POLLIN, deadline)) return false;
    } else if (n < 0 && errno != EINTR) {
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
  setsockopt(connection_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  CloseFd(connection_);
}

void LoopbackServer::StopListening() {
  // An accepted connection lives on, and port_ keeps its value, so Name still gives the address
  // that now refuses. Accept returns false at once from here on.
  CloseFd(listener_);
}

}  // namespace test_support
