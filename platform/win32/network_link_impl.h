// Windows internals of NetworkLink: the connected socket, the event WSAEventSelect signals for
// it, the event Wake sets, and what the socket's events have told. Winsock reports readiness
// once per change (FD_READ again only after a recv, FD_WRITE only after a send that found no
// room), so the link remembers it until a call finds otherwise.
//
// Threads: readable is the service thread's (Wait, Receive); writable is shared by Wait and
// Send (any thread under the device's lock) and kept with the look at the events under
// writeMutex, so that a send that finds no room and the event that says there is room again
// are never taken in the wrong order.
#pragma once

#include <mutex>
#include <utility>

#include "platform/network_link.h"
#include "platform/win32/socket_headers.h"
#include "platform/win32/unique_handle.h"

namespace platform {

namespace win32 {

class UniqueSocket {
 public:
  UniqueSocket() = default;
  explicit UniqueSocket(SOCKET socket) : socket_(socket) {}
  UniqueSocket(UniqueSocket&& other) noexcept
      : socket_(std::exchange(other.socket_, INVALID_SOCKET)) {}
  UniqueSocket& operator=(UniqueSocket&& other) noexcept {
    if (this != &other) {
      Close();
      socket_ = std::exchange(other.socket_, INVALID_SOCKET);
    }
    return *this;
  }
  UniqueSocket(const UniqueSocket&) = delete;
  UniqueSocket& operator=(const UniqueSocket&) = delete;
  ~UniqueSocket() { Close(); }

  SOCKET get() const { return socket_; }
  bool valid() const { return socket_ != INVALID_SOCKET; }

 private:
  void Close() {
    if (socket_ != INVALID_SOCKET) closesocket(std::exchange(socket_, INVALID_SOCKET));
  }
  SOCKET socket_ = INVALID_SOCKET;
};

}  // namespace win32

struct NetworkLink::Impl {
  win32::UniqueSocket socket;       // connected, non-blocking (WSAEventSelect makes it so)
  win32::UniqueHandle socketEvent;  // manual reset, signalled by Winsock for the socket
  win32::UniqueHandle wake;         // auto reset, set by Wake
  bool readable = true;             // a recv may bring something; false once one would block
  std::mutex writeMutex;
  bool writable = true;  // under writeMutex: a send may take something
};

}  // namespace platform
