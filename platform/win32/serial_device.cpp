// A serial port opened with CreateFileA for overlapped I/O; every operation is the Win32 call of
// the same meaning.
//
// Threads: the reader, the writer and the owner use one device at once (see serial_device.h).
// handle_ is set at construction and only read afterwards. pendingRead_ and pendingWrite_ name
// the record of the read or write that is pending now; the thread that starts or collects the
// operation writes them and Purge (any thread) reads them, under readLock_ and writeLock_.
#include "platform/serial_device.h"

#include <mutex>
#include <string>

#include "platform/network_device.h"
#include "platform/win32/line_state_dcb.h"
#include "platform/win32/overlapped_record.h"
#include "platform/win32/system_outcome.h"
#include "platform/win32/unique_handle.h"

namespace platform {

// The portable codes are the system's own, so they pass through unchanged.
static_assert(kPurgeTxAbort == PURGE_TXABORT && kPurgeRxAbort == PURGE_RXABORT &&
              kPurgeTxClear == PURGE_TXCLEAR && kPurgeRxClear == PURGE_RXCLEAR);
static_assert(kEventRlsd == EV_RLSD && kEventErr == EV_ERR && kEventRing == EV_RING);
static_assert(kErrorRxOver == CE_RXOVER && kErrorOverrun == CE_OVERRUN &&
              kErrorRxParity == CE_RXPARITY && kErrorFrame == CE_FRAME && kErrorBreak == CE_BREAK);
static_assert(kModemCts == MS_CTS_ON && kModemDsr == MS_DSR_ON && kModemRing == MS_RING_ON &&
              kModemRlsd == MS_RLSD_ON);
static_assert(dcb::kNoParity == NOPARITY && dcb::kOddParity == ODDPARITY &&
              dcb::kEvenParity == EVENPARITY && dcb::kMarkParity == MARKPARITY &&
              dcb::kSpaceParity == SPACEPARITY);
static_assert(dcb::kOneStopBit == ONESTOPBIT && dcb::kOne5StopBits == ONE5STOPBITS &&
              dcb::kTwoStopBits == TWOSTOPBITS);

namespace {

using win32::LastErrorOutcome;
using win32::OperationKind;
using win32::OverlappedRecord;

Outcome ResultOf(BOOL succeeded) {
  return succeeded ? Outcome::Success() : LastErrorOutcome();
}

// A read or write that the port's time-outs ended has moved what it moved, and Windows reports
// it as done. Wine fails the call with ERROR_TIMEOUT instead, which must not look like a lost
// port: it is taken as done too, with the count the call gave.
Outcome TransferResultOf(BOOL succeeded) {
  if (!succeeded && GetLastError() == ERROR_TIMEOUT) return Outcome::Success();
  return ResultOf(succeeded);
}

// A port whose driver has no modem lines: Wine's port over a pseudo-terminal fails these calls
// with the code of the Linux driver's refusal. Such an answer means "no such lines", not a
// failure of the device; the code stays with it.
Outcome ModemLineOutcome(BOOL succeeded) {
  if (succeeded) return Outcome::Success();
  Outcome outcome = LastErrorOutcome();
  switch (static_cast<DWORD>(outcome.systemCode)) {
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_PARAMETER:
    case ERROR_GEN_FAILURE:
      outcome.status = Status::NotSupported;
      break;
    default:
      break;
  }
  return outcome;
}

// Windows' serial drivers let one handle at a time have a port; Wine lets any number open it, and
// two programs would then steal each other's bytes. A named object per port, held as long as the
// port is open, keeps the rule for every program that opens ports through this layer.
struct PortClaim {
  win32::UniqueHandle handle;
  Outcome failure;
};

PortClaim ClaimPort(std::string_view portName) {
  std::string name = "SerialTerminal.Port.";
  for (const char c : portName) {
    // Object names are case-sensitive and take no backslash; device names are neither.
    if (c == '\\') {
      name.push_back('/');
    } else {
      name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
  }
  win32::UniqueHandle handle(CreateMutexA(nullptr, FALSE, name.c_str()));
  if (!handle) return {{}, LastErrorOutcome()};
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    return {{}, Outcome::Of(Status::Failed, ERROR_ACCESS_DENIED)};  // what Windows says
  }
  return {std::move(handle), Outcome::Success()};
}

class Win32SerialDevice final : public SerialDevice {
 public:
  Win32SerialDevice(win32::UniqueHandle claim, win32::UniqueHandle handle)
      : claim_(std::move(claim)), handle_(std::move(handle)) {}

  bool IsCharacterDevice() override { return GetFileType(handle_.get()) == FILE_TYPE_CHAR; }

  Outcome SetupQueues(std::uint32_t inputSize, std::uint32_t outputSize) override {
    return ResultOf(SetupComm(handle_.get(), inputSize, outputSize));
  }

  Outcome GetLineState(LineState& state) override {
    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    if (!GetCommState(handle_.get(), &dcb)) return LastErrorOutcome();
    state = win32::FromDcb(dcb);
    return Outcome::Success();
  }

  Outcome SetLineState(const LineState& state) override {
    DCB dcb = win32::ToDcb(state);
    return ResultOf(SetCommState(handle_.get(), &dcb));
  }

  Outcome SetTimeouts(const Timeouts& timeouts) override {
    COMMTIMEOUTS record{};
    record.ReadIntervalTimeout = timeouts.readInterval;
    record.ReadTotalTimeoutMultiplier = timeouts.readTotalMultiplier;
    record.ReadTotalTimeoutConstant = timeouts.readTotalConstant;
    record.WriteTotalTimeoutMultiplier = timeouts.writeTotalMultiplier;
    record.WriteTotalTimeoutConstant = timeouts.writeTotalConstant;
    return ResultOf(SetCommTimeouts(handle_.get(), &record));
  }

  Outcome Purge(std::uint32_t flags) override {
    const Outcome purged = ResultOf(PurgeComm(handle_.get(), flags));
    // An abort purge must end the pending read or write, and Wine's PurgeComm leaves a pending
    // overlapped read running. So the operation the purge names is also cancelled by its own
    // record: that ends exactly that operation (never the line-event wait, nor the other
    // direction), and where PurgeComm already ended it, there is nothing left to cancel.
    if ((flags & kPurgeRxAbort) != 0) CancelPending(readLock_, pendingRead_);
    if ((flags & kPurgeTxAbort) != 0) CancelPending(writeLock_, pendingWrite_);
    return purged;
  }

  Outcome SetEventMask(std::uint32_t mask) override {
    return ResultOf(SetCommMask(handle_.get(), mask));
  }

  Outcome Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead,
               AsyncRecord& record) override {
    OverlappedRecord& state = win32::StartRecord(record, OperationKind::Read);
    // Held while the read starts, so that a purge either sees it pending or comes after it.
    std::lock_guard lock(readLock_);
    DWORD done = 0;
    const Outcome outcome =
        TransferResultOf(ReadFile(handle_.get(), buffer, count, &done, &state.overlapped));
    if (outcome.ok()) bytesRead = done;
    if (outcome.status == Status::Pending) pendingRead_ = &state.overlapped;
    return outcome;
  }

  Outcome Write(const void* data, std::uint32_t count, std::uint32_t& bytesWritten,
                AsyncRecord& record) override {
    OverlappedRecord& state = win32::StartRecord(record, OperationKind::Write);
    std::lock_guard lock(writeLock_);
    DWORD done = 0;
    const Outcome outcome =
        TransferResultOf(WriteFile(handle_.get(), data, count, &done, &state.overlapped));
    if (outcome.ok()) bytesWritten = done;
    if (outcome.status == Status::Pending) pendingWrite_ = &state.overlapped;
    return outcome;
  }

  Outcome WaitLineEvent(std::uint32_t& eventMask, AsyncRecord& record) override {
    static_assert(sizeof(DWORD) == sizeof(std::uint32_t));
    OverlappedRecord& state = win32::StartRecord(record, OperationKind::LineEvent);
    // The system writes the mask when the wait ends, so it must be the caller's own variable.
    return ResultOf(
        WaitCommEvent(handle_.get(), reinterpret_cast<DWORD*>(&eventMask), &state.overlapped));
  }

  Outcome GetResult(AsyncRecord& record, std::uint32_t& bytes, bool wait) override {
    OverlappedRecord& state = win32::RecordOf(record);
    DWORD done = 0;
    const Outcome outcome = TransferResultOf(
        GetOverlappedResult(handle_.get(), &state.overlapped, &done, wait ? TRUE : FALSE));
    bytes = done;
    if (outcome.status != Status::Incomplete) Forget(state);
    return outcome;
  }

  Outcome Cancel(AsyncRecord& record) override {
    if (CancelIoEx(handle_.get(), &win32::RecordOf(record).overlapped)) return Outcome::Success();
    const DWORD code = GetLastError();
    if (code == ERROR_NOT_FOUND) return Outcome::Success();  // it had ended already
    return win32::OutcomeOfSystemCode(code);
  }

  Outcome ClearErrors(std::uint32_t& errors) override {
    DWORD found = 0;
    if (!ClearCommError(handle_.get(), &found, nullptr)) return LastErrorOutcome();
    errors = found;
    return Outcome::Success();
  }

  Outcome GetModemLines(std::uint32_t& lines) override {
    DWORD status = 0;
    const Outcome outcome = ModemLineOutcome(GetCommModemStatus(handle_.get(), &status));
    lines = outcome.ok() ? status & (MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON) : 0;
    return outcome;
  }

  Outcome SetControlLine(ControlLine line, bool on) override {
    const DWORD function =
        line == ControlLine::Dtr ? (on ? SETDTR : CLRDTR) : (on ? SETRTS : CLRRTS);
    return ModemLineOutcome(EscapeCommFunction(handle_.get(), function));
  }

  Outcome SetBreak(bool on) override {
    return ModemLineOutcome(on ? SetCommBreak(handle_.get()) : ClearCommBreak(handle_.get()));
  }

 private:
  // The operation has ended and been collected; a purge must no longer look at its record.
  void Forget(const OverlappedRecord& state) {
    if (state.kind == OperationKind::Read) {
      std::lock_guard lock(readLock_);
      if (pendingRead_ == &state.overlapped) pendingRead_ = nullptr;
    } else if (state.kind == OperationKind::Write) {
      std::lock_guard lock(writeLock_);
      if (pendingWrite_ == &state.overlapped) pendingWrite_ = nullptr;
    }
  }

  // The record stays alive while it is named here: it is forgotten, under the same lock, before
  // its owner may let it go.
  void CancelPending(std::mutex& lock, OVERLAPPED* const& pending) {
    std::lock_guard guard(lock);
    if (pending != nullptr) CancelIoEx(handle_.get(), pending);
  }

  // Declared first, so that it is released only after the port is closed.
  const win32::UniqueHandle claim_;
  const win32::UniqueHandle handle_;
  std::mutex readLock_;
  OVERLAPPED* pendingRead_ = nullptr;
  std::mutex writeLock_;
  OVERLAPPED* pendingWrite_ = nullptr;
};

}  // namespace

OpenResult OpenSerialDevice(std::string_view portName) {
  if (IsNetworkPortName(portName)) return OpenNetworkDevice(portName);
  // A zero byte would cut the path short and open some other device.
  if (portName.find('\0') != std::string_view::npos) {
    return {nullptr, Outcome::Of(Status::Failed, ERROR_INVALID_NAME)};
  }
  // Claimed before the device is touched, so that a port in use is left alone.
  PortClaim claim = ClaimPort(portName);
  if (!claim.handle) return {nullptr, claim.failure};
  const std::string path = "\\\\.\\" + std::string(portName);
  win32::UniqueHandle handle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr));
  if (!handle) return {nullptr, LastErrorOutcome()};
  return {std::make_unique<Win32SerialDevice>(std::move(claim.handle), std::move(handle)),
          Outcome::Success()};
}

}  // namespace platform
