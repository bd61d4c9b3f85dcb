// A serial device that is a TCP connection to a network serial port: RFC 2217 (Telnet with
// COM-PORT-OPTION: line settings, modem lines, purges and line errors reach the server's port)
// or raw TCP (the bytes as they are). It has the meanings of the local device
// (platform/serial_device.h), so the engine uses it as it uses any port:
// - Reads and writes are asynchronous with Windows' rules: a read of n bytes is served from the
//   layer's input queue at once when it holds n, else pends until the read time-outs end it; a
//   write ends when the device has taken every byte into its output (at most kOutputRoom wait
//   there unsent) or its time-out ends it with what was taken.
// - A connection that ends (closed by the server, reset, a peer keep-alive found dead) fails the
//   pending or next read, write and line-event wait with its reason, after the bytes that came
//   before it have been read; never an endless run of empty reads.
// - RFC 2217: SetLineState sends the commands for what the server does not hold yet and waits
//   for their answers, at most kAnswerTime; a value the server sets otherwise fails the write
//   (SettingRefused), one it never answers too (NoAnswer), and the read-back (GetLineState)
//   gives what the server answered. The port works on either way. DTR, RTS and Break go as
//   SET-CONTROL without waiting; purges as PURGE-DATA; the server's line-state notices are the
//   line errors (ClearErrors, kEventErr), its modem-state notices the modem lines
//   (GetModemLines) and the carrier and ring events.
// - Raw TCP: the line state is kept as set and read back, and does not reach anything; modem
//   lines, DTR, RTS and Break answer NotSupported (NoLineControl), as a pseudo-terminal's do.
//
// Threads: the reader, the writer and the owner use it at once (serial_device.h); a service
// thread of the device's own receives all the time (Telnet negotiations and answers are taken
// even while nobody reads, as a driver receives), moves pending operations to their end and
// sends what waits when the connection has room. Every member below mutex_ is guarded by it;
// the link's Receive and Wait are the service thread's alone, its Send is called under mutex_.
// Destroy the device only when no other thread is inside it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/com_port_session.h"
#include "platform/input_queue.h"
#include "platform/network_address.h"
#include "platform/network_link.h"
#include "platform/network_output.h"
#include "platform/network_pending.h"
#include "platform/serial_device.h"

namespace platform {

class NetworkDevice final : public SerialDevice, private ComPortDataSink {
 public:
  static constexpr std::chrono::milliseconds kConnectTimeout{5000};
  static constexpr std::chrono::milliseconds kAnswerTime{1000};
  static constexpr std::size_t kOutputRoom = 64 * 1024;
  // The input queue's bounds, as the local device's on Linux: never smaller than one receive.
  static constexpr std::size_t kLargestReceive = 64 * 1024;
  static constexpr std::size_t kLargestQueue = 16 * 1024 * 1024;

  static OpenResult Open(const NetworkAddress& address,
                         std::chrono::milliseconds connectTimeout = kConnectTimeout);
  ~NetworkDevice() override;

  bool IsCharacterDevice() override { return true; }  // it stands for a serial port
  Outcome SetupQueues(std::uint32_t inputSize, std::uint32_t outputSize) override;
  Outcome GetLineState(LineState& state) override;
  Outcome SetLineState(const LineState& state) override;
  Outcome SetTimeouts(const Timeouts& timeouts) override;
  Outcome Purge(std::uint32_t flags) override;
  Outcome SetEventMask(std::uint32_t mask) override;
  Outcome Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead,
               AsyncRecord& record) override;
  std::uint32_t ReadQueued(void* buffer, std::uint32_t count, std::uint32_t most) override;
  Outcome Write(const void* data, std::uint32_t count, std::uint32_t& bytesWritten,
                AsyncRecord& record) override;
  Outcome WaitLineEvent(std::uint32_t& eventMask, AsyncRecord& record) override;
  Outcome GetResult(AsyncRecord& record, std::uint32_t& bytes, bool wait) override;
  Outcome Cancel(AsyncRecord& record) override;
  Outcome ClearErrors(std::uint32_t& errors) override;
  Outcome GetModemLines(std::uint32_t& lines) override;
  Outcome SetControlLine(ControlLine line, bool on) override;
  Outcome SetBreak(bool on) override;

 private:
  using Lock = std::unique_lock<std::mutex>;

  NetworkDevice(NetworkProtocol protocol, std::unique_ptr<NetworkLink> link);

  // network_service.cpp: the service thread, and what it does under the lock.
  void Serve();
  void Arrived(std::span<const std::uint8_t> bytes, Clock::time_point now);
  void Fail(const Outcome& failure);
  void Advance(Clock::time_point now);
  Clock::time_point NextDeadline() const;
  // Wakes the service thread when it waits without looking at what changed.
  void WakeForDeadline(Clock::time_point deadline);
  void WakeForRoom();
  void WakeForOutput();

  // network_transfer.cpp: moving bytes between the queues, the operations and the link.
  void OnPortData(std::span<const std::uint8_t> bytes) override;
  void GatherRead(Clock::time_point now);
  std::uint32_t TakeFromQueue(void* destination, std::size_t most);
  void FeedWrite();
  // Sends what the output holds as far as the link takes it now, feeding the pending write.
  void Pump();
  void EndLineWaitOnEvents();

  // network_device.cpp: the owner's helpers.
  Outcome WaitForPortControl(Lock& lock);
  void SendCommand(const ComPortCommand& command);
  bool DataHeld() const { return session_ && session_->DataHeld(); }

  const NetworkProtocol protocol_;
  const std::unique_ptr<NetworkLink> link_;

  std::mutex mutex_;
  std::condition_variable changed_;  // answers, negotiations, the connection's end
  InputQueue queue_{kLargestReceive};
  NetworkOutput output_;
  std::optional<ComPortSession> session_;  // RFC 2217 only
  LineState rawLineState_;                 // raw TCP only: kept as set
  Timeouts timeouts_;
  std::uint32_t eventMask_ = 0;
  std::uint32_t events_ = 0;
  std::uint32_t errors_ = 0;
  PendingRead read_{this, NetworkOperationKind::Read};
  PendingWrite write_{this, NetworkOperationKind::Write};
  PendingLineWait lineWait_{this, NetworkOperationKind::LineEventWait};
  std::optional<Outcome> failure_;  // the connection has ended, with this reason
  bool stopping_ = false;
  // What the service thread waits for now (while it is in Wait): its deadline, and whether it
  // looks at the connection's room to send and its bytes to receive.
  bool serviceWaiting_ = false;
  Clock::time_point serviceDeadline_ = Clock::time_point::max();
  bool serviceWatchesWrite_ = false;
  bool serviceWatchesRead_ = false;
  std::vector<std::uint8_t> scratch_;  // for encoding

  std::thread service_;  // started once everything above is made
};

// Opens a network port by its name ("rfc2217://host:port", "tcp://host:port"); a name that is
// none fails with BadAddress.
OpenResult OpenNetworkDevice(std::string_view portName);

}  // namespace platform
