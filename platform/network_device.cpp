// The network device's opening and its owner's calls: queues, time-outs, the line state (RFC
// 2217's commands and their answers), purges, line events and errors, modem and control lines.
//
// Threads: every call takes the device's lock (see network_device.h); SetLineState and the
// calls that need COM-PORT-OPTION wait on changed_ for the server, the lock let go meanwhile.
#include "platform/network_device.h"

#include <algorithm>
#include <system_error>

#include "platform/network_failure.h"

namespace platform {

OpenResult OpenNetworkDevice(std::string_view portName) {
  const std::optional<NetworkAddress> address = ParseNetworkAddress(portName);
  if (!address) return {nullptr, NetworkOutcome(NetworkFailure::BadAddress)};
  return NetworkDevice::Open(*address);
}

OpenResult NetworkDevice::Open(const NetworkAddress& address,
                               std::chrono::milliseconds connectTimeout) {
  NetworkLink::Opened opened = NetworkLink::Connect(address, connectTimeout);
  if (!opened.link) return {nullptr, opened.failure};
  std::unique_ptr<NetworkDevice> device(
      new NetworkDevice(address.protocol, std::move(opened.link)));
  try {
    device->service_ = std::thread(&NetworkDevice::Serve, device.get());
  } catch (const std::system_error& error) {
    return {nullptr, Outcome::Of(Status::Failed, error.code().value())};
  }
  return {std::move(device), Outcome::Success()};
}

NetworkDevice::NetworkDevice(NetworkProtocol protocol, std::unique_ptr<NetworkLink> link)
    : protocol_(protocol), link_(std::move(link)), rawLineState_(InitialNetworkLineState()) {
  if (protocol_ == NetworkProtocol::Rfc2217) {
    session_.emplace(kAnswerTime);
    session_->Start(scratch_);
    output_.AppendCommand(scratch_);
    Pump();  // no other thread knows the device yet
  }
}

NetworkDevice::~NetworkDevice() {
  {
    Lock lock(mutex_);
    stopping_ = true;
  }
  link_->Wake();
  if (service_.joinable()) service_.join();
  Lock lock(mutex_);
  read_.Finish(Outcome::Of(Status::Aborted), read_.gathered);
  write_.End(Outcome::Of(Status::Aborted));
  lineWait_.Finish(Outcome::Of(Status::Aborted), 0);
}

Outcome NetworkDevice::SetupQueues(std::uint32_t inputSize, std::uint32_t /*outputSize*/) {
  // The output waits in the connection's own buffers; only the input queue is the layer's.
  Lock lock(mutex_);
  // Memory short: the queue keeps its size, which is a smaller queue, not a failure.
  if (queue_.Reserve(std::clamp<std::size_t>(inputSize, kLargestReceive, kLargestQueue)))
    WakeForRoom();
  return Outcome::Success();
}

Outcome NetworkDevice::GetLineState(LineState& state) {
  Lock lock(mutex_);
  state = session_ ? session_->lineState() : rawLineState_;
  return Outcome::Success();
}

Outcome NetworkDevice::WaitForPortControl(Lock& lock) {
  changed_.wait_until(lock, Clock::now() + kAnswerTime, [&] {
    return session_->PortControlDecided() || failure_.has_value() || stopping_;
  });
  if (failure_) return *failure_;
  if (!session_->PortControlDecided()) return NetworkOutcome(NetworkFailure::NoAnswer);
  if (!session_->PortControl()) return NetworkOutcome(NetworkFailure::NoPortControl);
  return Outcome::Success();
}

Outcome NetworkDevice::SetLineState(const LineState& state) {
  Lock lock(mutex_);
  if (!session_) {
    rawLineState_ = state;  // nothing to reach: kept for the read-back
    return Outcome::Success();
  }
  if (const Outcome control = WaitForPortControl(lock); !control.ok()) {
    session_->KeepLineState(state);
    return control;
  }
  scratch_.clear();
  if (!session_->SendLineState(state, Clock::now(), scratch_))
    return NetworkOutcome(NetworkFailure::NotCarried);
  output_.AppendCommand(scratch_);
  Pump();
  changed_.wait_until(lock, session_->LineStateDue(), [&] {
    return session_->LineStateAnswered() || failure_.has_value() || stopping_;
  });
  const ComPortSession::LineStateAnswer answer = session_->CloseLineState(Clock::now());
  if (failure_) return *failure_;
  switch (answer.kind) {
    case ComPortSession::LineStateAnswer::Kind::Taken:
      return Outcome::Success();
    case ComPortSession::LineStateAnswer::Kind::Refused:
      return NetworkOutcome(NetworkFailure::SettingRefused);
    case ComPortSession::LineStateAnswer::Kind::NoAnswer:
      break;
  }
  return NetworkOutcome(NetworkFailure::NoAnswer);
}

Outcome NetworkDevice::SetTimeouts(const Timeouts& timeouts) {
  Lock lock(mutex_);
  timeouts_ = timeouts;
  return Outcome::Success();
}

void NetworkDevice::SendCommand(const ComPortCommand& command) {
  scratch_.clear();
  session_->SendCommand(command, Clock::now(), scratch_);
  output_.AppendCommand(scratch_);
  Pump();
}

Outcome NetworkDevice::Purge(std::uint32_t flags) {
  Lock lock(mutex_);
  if (flags & kPurgeRxAbort) read_.Finish(Outcome::Of(Status::Aborted), read_.gathered);
  if (flags & kPurgeTxAbort) write_.End(Outcome::Of(Status::Aborted));
  const bool input = (flags & kPurgeRxClear) != 0, output = (flags & kPurgeTxClear) != 0;
  if (input && queue_.size() != 0) {
    const bool wasFull = queue_.full();
    queue_.Clear();
    if (wasFull) WakeForRoom();
  }
  if (output) output_.DropUnsentData();
  // The server's buffers too, where it takes commands; a purge never waits for the server.
  if ((input || output) && session_ && session_->PortControl() && !failure_) {
    const std::uint32_t which = input && output ? cpo::kPurgeBoth
                                : input         ? cpo::kPurgeReceive
                                                : cpo::kPurgeTransmit;
    SendCommand({cpo::kPurgeData, which});
  }
  return Outcome::Success();
}

Outcome NetworkDevice::SetEventMask(std::uint32_t mask) {
  Lock lock(mutex_);
  eventMask_ = mask;
  events_ = 0;  // as on Windows, a new mask starts a new history (errors stay for ClearErrors)
  return Outcome::Success();
}

Outcome NetworkDevice::ClearErrors(std::uint32_t& errors) {
  Lock lock(mutex_);
  errors = std::exchange(errors_, 0);
  return Outcome::Success();
}

Outcome NetworkDevice::GetModemLines(std::uint32_t& lines) {
  lines = 0;
  Lock lock(mutex_);
  if (!session_) return NetworkOutcome(NetworkFailure::NoLineControl);
  if (const Outcome control = WaitForPortControl(lock); !control.ok()) return control;
  // Until the server's first notice the lines are taken as low, as a port with nothing attached.
  lines = session_->ModemLines().value_or(0);
  return Outcome::Success();
}

Outcome NetworkDevice::SetControlLine(ControlLine line, bool on) {
  Lock lock(mutex_);
  if (!session_) return NetworkOutcome(NetworkFailure::NoLineControl);
  if (const Outcome control = WaitForPortControl(lock); !control.ok()) return control;
  const std::uint8_t value = line == ControlLine::Dtr ? (on ? cpo::kDtrOn : cpo::kDtrOff)
                                                      : (on ? cpo::kRtsOn : cpo::kRtsOff);
  SendCommand({cpo::kSetControl, value});
  return Outcome::Success();
}

Outcome NetworkDevice::SetBreak(bool on) {
  Lock lock(mutex_);
  if (!session_) return NetworkOutcome(NetworkFailure::NoLineControl);
  if (const Outcome control = WaitForPortControl(lock); !control.ok()) return control;
  SendCommand({cpo::kSetControl, on ? cpo::kBreakOn : cpo::kBreakOff});
  return Outcome::Success();
}

}  // namespace platform
