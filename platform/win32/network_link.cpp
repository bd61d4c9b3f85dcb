// NetworkLink's transfers and waits on Windows: recv/send on the non-blocking socket, a wait
// for the socket's event (WSAEventSelect) and the wake-up event, and WSAEnumNetworkEvents to
// learn what happened.
#include "platform/network_link.h"

#include <algorithm>
#include <climits>

#include "platform/network_failure.h"
#include "platform/win32/network_link_impl.h"
#include "platform/win32/system_outcome.h"

namespace platform {
namespace {

DWORD WaitTimeout(Clock::time_point deadline) {
  if (deadline == Clock::time_point::max()) return INFINITE;
  const Clock::time_point now = Clock::now();
  if (deadline <= now) return 0;
  // Rounded up, so that a deadline is never woken for a moment early and waited for again.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return static_cast<DWORD>(std::min<long long>(ms, 24 * 60 * 60 * 1000));
}

int ChunkOf(std::size_t size) {
  return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

}  // namespace

NetworkLink::NetworkLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NetworkLink::NetworkLink(NetworkLink&&) noexcept = default;
NetworkLink& NetworkLink::operator=(NetworkLink&&) noexcept = default;
NetworkLink::~NetworkLink() = default;

NetworkLink::Transfer NetworkLink::Receive(std::span<std::uint8_t> room) {
  if (room.empty()) return {};
  const int count =
      ::recv(impl_->socket.get(), reinterpret_cast<char*>(room.data()), ChunkOf(room.size()), 0);
  if (count > 0) return {static_cast<std::size_t>(count), {}};
  if (count == 0) return {0, NetworkOutcome(NetworkFailure::ClosedByServer)};
  const int code = WSAGetLastError();
  if (code == WSAEWOULDBLOCK) {
    impl_->readable = false;  // until FD_READ or FD_CLOSE tells otherwise
    return {};
  }
  return {0, win32::OutcomeOfSystemCode(static_cast<DWORD>(code))};
}

NetworkLink::Transfer NetworkLink::Send(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  std::lock_guard lock(impl_->writeMutex);
  const int count = ::send(impl_->socket.get(), reinterpret_cast<const char*>(bytes.data()),
                           ChunkOf(bytes.size()), 0);
  if (count >= 0) return {static_cast<std::size_t>(count), {}};
  const int code = WSAGetLastError();
  if (code == WSAEWOULDBLOCK) {
    impl_->writable = false;  // until FD_WRITE tells otherwise
    return {};
  }
  return {0, win32::OutcomeOfSystemCode(static_cast<DWORD>(code))};
}

NetworkLink::Readiness NetworkLink::Wait(bool read, bool write, Clock::time_point deadline) {
  Impl& link = *impl_;
  bool writable = false;
  {
    std::lock_guard lock(link.writeMutex);
    writable = link.writable;
  }
  // What is known to be ready already is not waited for; the events are still looked at.
  const bool ready = (read && link.readable) || (write && writable);
  HANDLE handles[2] = {link.socketEvent.get(), link.wake.get()};
  Readiness readiness;
  if (WaitForMultipleObjects(2, handles, FALSE, ready ? 0 : WaitTimeout(deadline)) == WAIT_FAILED) {
    readiness.failure = win32::LastErrorOutcome();
    return readiness;
  }
  std::lock_guard lock(link.writeMutex);
  WSANETWORKEVENTS happened{};
  // Also resets the socket's event; a failure here leaves the flags as they are, and the next
  // recv or send tells what is wrong.
  if (WSAEnumNetworkEvents(link.socket.get(), link.socketEvent.get(), &happened) == 0) {
    if (happened.lNetworkEvents & (FD_READ | FD_CLOSE)) link.readable = true;
    if (happened.lNetworkEvents & (FD_WRITE | FD_CLOSE)) link.writable = true;
  }
  readiness.readable = read && link.readable;
  readiness.writable = write && link.writable;
  return readiness;
}

void NetworkLink::Wake() {
  SetEvent(impl_->wake.get());
}

}  // namespace platform
