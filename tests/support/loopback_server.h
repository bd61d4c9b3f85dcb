// A TCP server of the test's own on 127.0.0.1, for network ports: a listening socket on a port
// the system picks, one connection at a time, and the test playing the server's end with time
// limits, so that a fault ends a test instead of hanging it. Also the shapes of failure a client
// meets: nothing listening (StopListening), a server that takes no more connections (a full
// backlog), a connection the server closes or resets.
//
// Threads: one thread at a time (a test that serves on a thread of its own uses it only there).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class LoopbackServer {
 public:
  // Throws std::system_error when no socket can be had. With a full backlog the server accepts
  // nothing, and further connections to it are left unanswered (they time out).
  enum class Backlog { Open, Full };
  explicit LoopbackServer(Backlog backlog = Backlog::Open);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "tcp://127.0.0.1:<port>", "rfc2217://127.0.0.1:<port>".
  std::string Name(std::string_view scheme) const;

  // Takes the next connection (closing the one before); false when none came in time.
  bool Accept(std::chrono::milliseconds within = std::chrono::seconds(10));
  bool Send(std::string_view bytes, std::chrono::milliseconds within = std::chrono::seconds(10));
  // Exactly `count` bytes; nullopt when they did not come in time or the connection ended.
  std::optional<std::string> Receive(std::size_t count,
                                     std::chrono::milliseconds within = std::chrono::seconds(10));
  // What comes within the time, at most `most` bytes (empty: nothing came).
  std::string ReceiveSome(std::size_t most, std::chrono::milliseconds within);
  // True when the client has closed the connection (end of stream) within the time.
  bool SeesClose(std::chrono::milliseconds within = std::chrono::seconds(10));

  // The server ends the connection: in order (FIN), or broken off (RST).
  void CloseConnection();
  void ResetConnection();
  // Nobody listens on the port any more: connections to it are refused.
  void StopListening();

 private:
  // A descriptor on Linux, a SOCKET on Windows; -1 for none.
  using Handle = std::intptr_t;
  Handle listener_ = -1;
  Handle connection_ = -1;
  std::uint16_t port_ = 0;
  std::vector<Handle> backlogFillers_;  // connections that fill a full backlog
};

}  // namespace test_support
