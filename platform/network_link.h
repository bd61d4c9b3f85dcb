// The TCP connection of a network serial port: made to the address the user gave and to no other
// (each address its host stands for, in the resolver's order, until one takes the connection),
// within a time-out; keep-alive on, so that a peer that went silent is noticed; Nagle's delay
// off, as keystrokes should go at once; non-blocking. Received and sent in pieces; and a wait for
// it to become readable or writable, or for another thread's wake-up, until a deadline.
//
// Per system (platform/posix/network_link.cpp, platform/win32/network_link.cpp): a socket and
// poll() with an eventfd, or a socket with WSAEventSelect and an event.
//
// Threads: Wake from any thread. Receive and Wait from one thread (the device's service thread);
// Send from one thread at a time (the device sends under its lock).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/network_address.h"
#include "platform/outcome.h"
#include "platform/read_timing.h"

namespace platform {

class NetworkLink {
 public:
  struct Impl;  // per system

  struct Opened;
  // Connects within `timeout` (name lookup included). Refused, no such host, timed out and the
  // like come with the system's code (platform/network_failure.h).
  static Opened Connect(const NetworkAddress& address, std::chrono::milliseconds timeout);

  NetworkLink(NetworkLink&&) noexcept;
  NetworkLink& operator=(NetworkLink&&) noexcept;
  ~NetworkLink();  // closes the connection

  struct Transfer {
    std::size_t bytes = 0;  // 0 with no failure: nothing to take or no room, for now
    Outcome failure;        // the connection has ended (ClosedByServer when the server closed it)
  };
  Transfer Receive(std::span<std::uint8_t> room);
  Transfer Send(std::span<const std::uint8_t> bytes);

  struct Readiness {
    bool readable = false;  // a Receive may bring something (bytes, or the connection's end)
    bool writable = false;  // a Send may take something
    Outcome failure;        // the wait itself failed
  };
  // Waits until the connection is readable (if `read`) or writable (if `write`), Wake was
  // called, or `deadline` has come. A wake-up that came before the wait ends it at once.
  Readiness Wait(bool read, bool write, Clock::time_point deadline);
  void Wake();

 private:
  explicit NetworkLink(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

struct NetworkLink::Opened {
  std::unique_ptr<NetworkLink> link;  // null on failure
  Outcome failure;
};

}  // namespace platform
