// TComm: construction, properties, the notification window's procedure, and the translation of
// the properties into the device's line state and time-outs.
//
// Threads: everything here runs on the owner thread (see comm.h).
#include <stdexcept>
#include <string>

#include "platform/network_failure.h"
#include "serial/block_pool.h"
#include "serial/comm.h"
#include "serial/received_block.h"

namespace serial {
namespace {

std::uint32_t DtrControlCode(TDtrControl value) {
  switch (value) {
    case TDtrControl::DtrEnable:
      return 1;
    case TDtrControl::DtrDisable:
      return 0;
    case TDtrControl::DtrHandshake:
      return 2;
  }
  return 0;
}

std::uint32_t RtsControlCode(TRtsControl value) {
  switch (value) {
    case TRtsControl::RtsEnable:
      return 1;
    case TRtsControl::RtsDisable:
      return 0;
    case TRtsControl::RtsHandshake:
      return 2;
    case TRtsControl::RtsTransmissionAvailable:
      return 3;
  }
  return 0;
}

}  // namespace

std::uint32_t TComm::DtrControlWanted() const {
  const std::uint32_t code = DtrControlCode(DtrControl_);
  // The user's choice stands in for enable or disable; handshake stays the driver's.
  if (DtrChoice_ && code <= 1) return *DtrChoice_ ? 1 : 0;
  return code;
}

std::uint32_t TComm::RtsControlWanted() const {
  const std::uint32_t code = RtsControlCode(RtsControl_);
  if (RtsChoice_ && code <= 1) return *RtsChoice_ ? 1 : 0;
  return code;
}

namespace {

std::uint32_t FlagIf(bool on, std::uint32_t flag) {
  return on ? flag : 0;
}

}  // namespace

TComm::TComm(TCommPlatform platform) : Platform_(std::move(platform)) {
  platform::Outcome failure;
  NotifyWindow_ = platform::MessageWindow::Create(
      [this](const platform::Message& message) { return NotifyWndProc(message); }, DropNotification,
      &failure);
  if (!NotifyWindow_)
    throw std::runtime_error("Cannot create the notification window: " + failure.Message());
  NotifyWindow_->SetRunHandler(
      COMM_DATA_RECEIVED, [this](const platform::Message& first,
                                 platform::MessageWindow::Run& rest) { ReceiveRun(first, rest); });
}

TComm::~TComm() {
  // The workers hold the device, the stop event and the window's target: they end first.
  ClosePort();
}

std::intptr_t TComm::NotifyWndProc(const platform::Message& Message) {
  // Data comes once per chunk, often once per byte: tested first, on its own.
  if (Message.message == COMM_DATA_RECEIVED) {
    // Freed after the handler, also when it throws or none is assigned. Raised also for an
    // earlier open: the bytes did arrive.
    const serial::UniqueBlock block(reinterpret_cast<char*>(Message.lParam));
    RaiseReceiveData(block.get(), Message.wParam);
    return 0;
  }
  // Only the window's own marks tell opens apart: no message, whatever its number, is one.
  const bool current = NotifyWindow_->MarksAhead() == 0;
  switch (Message.message) {
    case COMM_RECEIVE_ERROR:
      if (current && OnReceiveError_) OnReceiveError_(*this, static_cast<Cardinal>(Message.lParam));
      break;
    case COMM_REQUEST_HANGUP:
      if (current && OnRequestHangup_) OnRequestHangup_(*this);
      break;
    case COMM_MODEM_STATE:
      if (current && OnModemStateChange_)
        OnModemStateChange_(*this, static_cast<Cardinal>(Message.lParam));
      break;
    case COMM_SEND_EMPTY:
      if (current && OnSendDataEmpty_) OnSendDataEmpty_(*this);
      break;
    case COMM_MODEM_LINES:
      if (current) ModemLinesNoticed(Message);
      break;
    default:
      break;
  }
  return 0;
}

void TComm::ReceiveRun(const platform::Message& First, platform::MessageWindow::Run& Rest) {
  // Each block is freed after its handler, also when one throws, some bytes later.
  serial::BlocksToFree done;
  platform::Message message = First;
  do {
    char* const block = reinterpret_cast<char*>(message.lParam);
    done.Add(block);
    RaiseReceiveData(block, message.wParam);
    // A handler may have destroyed this object with its window: Rest then ends the run, and
    // nothing of this object is touched after it.
  } while (Rest.NextOf(COMM_DATA_RECEIVED, message));
}

void TComm::DropNotification(const platform::Message& Message) {
  if (Message.message == COMM_DATA_RECEIVED)
    serial::FreeBlock(reinterpret_cast<char*>(Message.lParam));
}

void TComm::SetCommPort(Byte Value) {
  if (Value == 0 || Value == CommPort_) return;
  CommPort_ = Value;
  CommName_ = "COM" + std::to_string(Value);
}

void TComm::SetInputLen(Word Value) {
  if (Value == 0)
    InputLen_ = InBufferSize_;
  else if (Value <= InBufferSize_)
    InputLen_ = Value;
}

void TComm::SetInBufferSize(Word Value) {
  InBufferSize_ = Value == 0 ? 1 : Value;
}

void TComm::SetBaudRate(Cardinal Value) {
  SetLineSetting(BaudRate_, Value);
}
void TComm::SetParityCheck(bool Value) {
  SetLineSetting(ParityCheck_, Value);
}
void TComm::SetOutx_CtsFlow(bool Value) {
  SetLineSetting(Outx_CtsFlow_, Value);
}
void TComm::SetOutx_DsrFlow(bool Value) {
  SetLineSetting(Outx_DsrFlow_, Value);
}
void TComm::SetDtrControl(TDtrControl Value) {
  SetLineSetting(DtrControl_, Value);
}
void TComm::SetDsrSensitivity(bool Value) {
  SetLineSetting(DsrSensitivity_, Value);
}
void TComm::SetTxContinueOnXoff(bool Value) {
  SetLineSetting(TxContinueOnXoff_, Value);
}
void TComm::SetOutx_XonXoffFlow(bool Value) {
  SetLineSetting(Outx_XonXoffFlow_, Value);
}
void TComm::SetInx_XonXoffFlow(bool Value) {
  SetLineSetting(Inx_XonXoffFlow_, Value);
}
void TComm::SetReplaceWhenParityError(bool Value) {
  SetLineSetting(ReplaceWhenParityError_, Value);
}
void TComm::SetIgnoreNullChar(bool Value) {
  SetLineSetting(IgnoreNullChar_, Value);
}
void TComm::SetRtsControl(TRtsControl Value) {
  SetLineSetting(RtsControl_, Value);
}
void TComm::SetXonLimit(Word Value) {
  SetLineSetting(XonLimit_, Value);
}
void TComm::SetXoffLimit(Word Value) {
  SetLineSetting(XoffLimit_, Value);
}
void TComm::SetByteSize(TByteSize Value) {
  SetLineSetting(ByteSize_, Value);
}
void TComm::SetParity(TParity Value) {
  SetLineSetting(Parity_, Value);
}
void TComm::SetStopBits(TStopBits Value) {
  SetLineSetting(StopBits_, Value);
}
void TComm::SetXonChar(char Value) {
  SetLineSetting(XonChar_, Value);
}
void TComm::SetXoffChar(char Value) {
  SetLineSetting(XoffChar_, Value);
}
void TComm::SetReplacedChar(char Value) {
  SetLineSetting(ReplacedChar_, Value);
}

void TComm::SetReadIntervalTimeout(Cardinal Value) {
  SetTimeout(ReadIntervalTimeout_, Value);
}
void TComm::SetReadTotalTimeoutMultiplier(Cardinal Value) {
  SetTimeout(ReadTotalTimeoutMultiplier_, Value);
}
void TComm::SetReadTotalTimeoutConstant(Cardinal Value) {
  SetTimeout(ReadTotalTimeoutConstant_, Value);
}
void TComm::SetWriteTotalTimeoutMultiplier(Cardinal Value) {
  SetTimeout(WriteTotalTimeoutMultiplier_, Value);
}
void TComm::SetWriteTotalTimeoutConstant(Cardinal Value) {
  SetTimeout(WriteTotalTimeoutConstant_, Value);
}

platform::LineState TComm::WantedLineState(const platform::LineState& onDevice) const {
  platform::LineState state = onDevice;
  state.baudRate = BaudRate_;
  state.flags = platform::dcb::kBinary | FlagIf(ParityCheck_, platform::dcb::kParity) |
                FlagIf(Outx_CtsFlow_, platform::dcb::kOutxCtsFlow) |
                FlagIf(Outx_DsrFlow_, platform::dcb::kOutxDsrFlow) |
                (DtrControlWanted() << platform::dcb::kDtrControlShift) |
                FlagIf(DsrSensitivity_, platform::dcb::kDsrSensitivity) |
                FlagIf(TxContinueOnXoff_, platform::dcb::kTxContinueOnXoff) |
                FlagIf(Outx_XonXoffFlow_, platform::dcb::kOutX) |
                FlagIf(Inx_XonXoffFlow_, platform::dcb::kInX) |
                FlagIf(ReplaceWhenParityError_, platform::dcb::kErrorChar) |
                FlagIf(IgnoreNullChar_, platform::dcb::kNull) |
                (RtsControlWanted() << platform::dcb::kRtsControlShift);
  state.xonLimit = XonLimit_;
  state.xoffLimit = XoffLimit_;
  state.byteSize = static_cast<std::uint8_t>(static_cast<Byte>(ByteSize_) + 5);
  state.parity = static_cast<Byte>(Parity_);
  state.stopBits = static_cast<Byte>(StopBits_);
  state.xonChar = XonChar_;
  state.xoffChar = XoffChar_;
  state.errorChar = ReplacedChar_;
  return state;
}

void TComm::ApplyLineSettings() {
  LineSettingsRefusal_ = {};
  platform::LineState onDevice;
  // Without the device's current state the kept fields would be guesses: write nothing then.
  if (!CommHandle->GetLineState(onDevice).ok()) return;
  const platform::LineState wanted = WantedLineState(onDevice);
  // The property keeps its value whatever the device answers; the answer is kept beside it.
  const platform::Outcome answer = CommHandle->SetLineState(wanted);
  if (answer.ok()) return;
  if (SetsEachPartAlone(answer)) {
    TellWhatWasNotTaken(wanted, answer);
    return;
  }
  ApplyPartByPart(onDevice, wanted);
}

bool TComm::SetsEachPartAlone(const platform::Outcome& answer) {
  // A network port's server sets each setting on its own, and these answers say that it has
  // done so with the rest: trying the parts again would only ask the server again.
  switch (platform::NetworkFailureOf(answer)) {
    case platform::NetworkFailure::SettingRefused:
    case platform::NetworkFailure::NoAnswer:
    case platform::NetworkFailure::NoPortControl:
      return true;
    default:
      return false;
  }
}

void TComm::TellWhatWasNotTaken(const platform::LineState& wanted,
                                const platform::Outcome& answer) {
  // The part told is the first whose read-back is not what was asked; a server that set every
  // value but left something unanswered (DTR or RTS, flow control) is told as the rest.
  LineSettingsRefusal_.Reason = answer;
  LineSettingsRefusal_.Setting = TLineSetting::Other;
  platform::LineState inEffect;
  if (!CommHandle->GetLineState(inEffect).ok()) return;
  LineSettingsRefusal_.InEffect = inEffect;
  if (inEffect.baudRate != wanted.baudRate) {
    LineSettingsRefusal_.Setting = TLineSetting::BaudRate;
  } else if (inEffect.byteSize != wanted.byteSize || inEffect.parity != wanted.parity) {
    LineSettingsRefusal_.Setting = TLineSetting::Framing;
  } else if (inEffect.stopBits != wanted.stopBits) {
    LineSettingsRefusal_.Setting = TLineSetting::StopBits;
  }
}

void TComm::ApplyPartByPart(const platform::LineState& onDevice,
                            const platform::LineState& wanted) {
  platform::LineState taken = onDevice;
  auto tryPart = [&](TLineSetting part, const platform::LineState& trial) {
    const platform::Outcome answer = CommHandle->SetLineState(trial);
    if (answer.ok()) {
      taken = trial;
      return true;
    }
    if (LineSettingsRefusal_.Setting == TLineSetting::None) {
      LineSettingsRefusal_.Setting = part;
      LineSettingsRefusal_.Reason = answer;
    }
    return false;
  };

  platform::LineState trial = taken;
  trial.baudRate = wanted.baudRate;
  tryPart(TLineSetting::BaudRate, trial);

  trial = taken;
  trial.byteSize = wanted.byteSize;
  trial.parity = wanted.parity;
  trial.stopBits = wanted.stopBits;
  if (!tryPart(TLineSetting::Framing, trial) && wanted.stopBits != platform::dcb::kOneStopBit) {
    // Stop bits that do not go with the data bits (1.5 with more than 5) are the usual cause:
    // the rest of the framing still reaches the line, with the one stop bit every size takes.
    trial.stopBits = platform::dcb::kOneStopBit;
    const platform::Outcome framingRefusal = LineSettingsRefusal_.Reason;
    const bool firstRefusal = LineSettingsRefusal_.Setting == TLineSetting::Framing;
    if (CommHandle->SetLineState(trial).ok()) {
      taken = trial;
      if (firstRefusal) {
        LineSettingsRefusal_.Setting = TLineSetting::StopBits;
        LineSettingsRefusal_.Reason = framingRefusal;
      }
    }
  }

  trial = wanted;
  trial.baudRate = taken.baudRate;
  trial.byteSize = taken.byteSize;
  trial.parity = taken.parity;
  trial.stopBits = taken.stopBits;
  tryPart(TLineSetting::Other, trial);

  platform::LineState inEffect;
  if (CommHandle->GetLineState(inEffect).ok()) LineSettingsRefusal_.InEffect = inEffect;
}

void TComm::ApplyTimeouts() {
  platform::Timeouts timeouts;
  timeouts.readInterval = ReadIntervalTimeout_;
  timeouts.readTotalMultiplier = ReadTotalTimeoutMultiplier_;
  timeouts.readTotalConstant = ReadTotalTimeoutConstant_;
  timeouts.writeTotalMultiplier = WriteTotalTimeoutMultiplier_;
  timeouts.writeTotalConstant = WriteTotalTimeoutConstant_;
  CommHandle->SetTimeouts(timeouts);
}

}  // namespace serial
