/*
 * Opens a port by name and runs it as a Linux terminal: settings, modem lines, purges and
 * overlapped-style transfers. Names of network ports are handed on to the network device. A
 * terminal's descriptor sits in core_, which the read, write and line-event operations share. A
 * transfer ends at once or goes pending, and its state stays in the caller's record, through which
 * GetResult and Cancel find it again. The line state has its own mutex, because the driver's
 * settings and remembered_ must change together.
 */
#include "platform/posix/serial_device.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/network_device.h"
#include "platform/posix/line_state.h"
#include "platform/wait.h"

namespace platform {

OpenResult OpenSerialDevice(std::string_view portName) {
  if (IsNetworkPortName(portName)) return OpenNetworkDevice(portName);
  return posix::TerminalDevice::Open(posix::DevicePath(portName));
}

namespace posix {

// A name that starts with a slash is taken as a whole path; any other is looked up in /dev, so
// ttyUSB0 becomes /dev/ttyUSB0.
std::string DevicePath(std::string_view portName) {
  std::string path(portName);
  if (!portName.starts_with('/')) path = "/dev/" + path;
  return path;
}

namespace {

Outcome Failure(int code) {
  return Outcome::Of(Status::Failed, code);
}

// What the device holds before the first line-state write: as a terminal opens (DTR and RTS
// raised), with Windows' record size.
LineState InitialLineState() {
  LineState state;
  state.length = 28;  // sizeof(DCB)
  state.flags = dcb::kBinary | (1u << dcb::kDtrControlShift) | (1u << dcb::kRtsControlShift);
  return state;
}

// What a driver without modem lines answers (a pseudo-terminal has no tiocmget, tiocmset or
// break_ctl): the device has no such lines, which is no failure of the device.
Outcome LineFailure(int code) {
  return Outcome::Of(code == ENOTTY || code == EINVAL ? Status::NotSupported : Status::Failed,
                     code);
}

int GetSettings(int fd, termios2& settings) {
  return ioctl(fd, TCGETS2, &settings) == 0 ? 0 : errno;
}
// TCSETS2 applies the settings at once, without waiting for queued output to be sent.
int SetSettings(int fd, const termios2& settings) {
  return ioctl(fd, TCSETS2, &settings) == 0 ? 0 : errno;
}

}  // namespace

OpenResult TerminalDevice::Open(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the port from
  // becoming the process's controlling terminal.
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return {nullptr, Failure(errno)};
  // The lock lasts as long as the open descriptor. One held elsewhere shows as EWOULDBLOCK and is
  // turned into EBUSY, which ClassifyOpenFailure reports as InUse.
  if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
    return {nullptr, Failure(errno == EWOULDBLOCK ? EBUSY : errno)};
  ioctl(fd.get(), TIOCEXCL);  // keeps out programs that do not lock; it may well not apply

  // Reads and writes get an eventfd each, so that a purge can abort one direction and leave the
  // other running.
  UniqueFd readWake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!readWake.valid()) return {nullptr, Failure(errno)};
  UniqueFd writeWake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!writeWake.valid()) return {nullptr, Failure(errno)};
  return {std::unique_ptr<SerialDevice>(
              new TerminalDevice(std::move(fd), std::move(readWake), std::move(writeWake))),
          Outcome::Success()};
}

// read_ keeps a reference to core_, so core_ must be built before it and outlive it. The this
// pointer handed to the operations becomes the device mark in each record, which GetResult and
// Cancel compare.
TerminalDevice::TerminalDevice(UniqueFd fd, UniqueFd readWake, UniqueFd writeWake)
    : core_(std::move(fd)),
      read_(this, core_, std::move(readWake)),
      write_(this, core_, std::move(writeWake)),
      lineEvents_(this, core_, read_),
      remembered_(InitialLineState()) {}

// Pending operations are ended while the descriptor is still open: their records become Aborted,
// their events are set, and no event keeps a pointer to an operation about to vanish. Abort does
// nothing on an idle one. The exclusive mark belongs to the terminal, not to the descriptor, so it
// is taken off explicitly.
TerminalDevice::~TerminalDevice() {
  for (Operation* operation : {static_cast<Operation*>(&read_), static_cast<Operation*>(&write_),
                               static_cast<Operation*>(&lineEvents_)})
    operation->Abort();
  ioctl(core_.fd(), TIOCNXCL);
}

bool TerminalDevice::IsCharacterDevice() {
  struct stat status {};
  return fstat(core_.fd(), &status) == 0 && S_ISCHR(status.st_mode);
}

Outcome TerminalDevice::SetupQueues(std::uint32_t inputSize, std::uint32_t /*outputSize*/) {
  // The output queue is the driver's; Linux gives no say over its size.
  termios2 settings{};
  if (const int failure = GetSettings(core_.fd(), settings); failure != 0) return Failure(failure);
  MakeRaw(settings);
  if (const int failure = SetSettings(core_.fd(), settings); failure != 0) return Failure(failure);
  core_.WantQueueCapacity(inputSize);
  return Outcome::Success();
}

// termios has no place for every field of a LineState, so the answer starts from the last state
// set and the driver's current settings are laid over it.
Outcome TerminalDevice::GetLineState(LineState& state) {
  std::lock_guard lock(lineStateMutex_);
  termios2 settings{};
  if (const int failure = GetSettings(core_.fd(), settings); failure != 0) return Failure(failure);
  state = remembered_;
  FromTermios(settings, state);
  return Outcome::Success();
}

// Settings are read, translated, written and read back before anything else changes. A failure on
// the way leaves the modem lines, remembered_ and the input filter as they were.
Outcome TerminalDevice::SetLineState(const LineState& state) {
  std::lock_guard lock(lineStateMutex_);
  const int fd = core_.fd();
  termios2 before{};
  if (const int failure = GetSettings(fd, before); failure != 0) return Failure(failure);
  termios2 wanted = before;
  if (const int refused = ToTermios(state, wanted); refused != 0) return Failure(refused);

  // Whatever the driver did not take, the device goes back to what it had.
  int failure = SetSettings(fd, wanted);
  // A successful TCSETS2 does not prove that the driver took everything; it may choose another
  // speed and put that in c_ospeed, so the rate is compared after reading back.
  termios2 after{};
  if (failure == 0) failure = GetSettings(fd, after);
  if (failure == 0 && !RateTaken(state.baudRate, after.c_ospeed)) failure = EINVAL;
  if (failure != 0) {
    SetSettings(fd, before);
    return Failure(failure);
  }

  // A device without modem lines fails these; that only means it has no such lines.
  const ModemLineChange lines = ModemLinesFor(state);
  // These calls touch only the bits given, so a line in neither mask keeps its level.
  if (lines.raise != 0) ioctl(fd, TIOCMBIS, &lines.raise);
  if (lines.drop != 0) ioctl(fd, TIOCMBIC, &lines.drop);

  remembered_ = state;
  core_.SetInputFilter(InputFilterFor(state));
  return Outcome::Success();
}

Outcome TerminalDevice::SetTimeouts(const Timeouts& timeouts) {
  core_.SetTimeouts(timeouts);
  return Outcome::Success();
}

// An abort is only requested here: the read ends when its own thread next runs Progress, which may
// be after Purge has returned. A failed step does not stop the later ones, and if both flushes
// fail the output's errno is reported.
Outcome TerminalDevice::Purge(std::uint32_t flags) {
  if (flags & kPurgeRxAbort) read_.RequestAbort();
  if (flags & kPurgeTxAbort) write_.RequestAbort();
  int failure = 0;
  if (flags & kPurgeRxClear) {
    // Input waits in two places, this layer's queue and the driver's, and both have to be emptied.
    core_.RequestClear();
    if (ioctl(core_.fd(), TCFLSH, TCIFLUSH) != 0) failure = errno;
  }
  if ((flags & kPurgeTxClear) && ioctl(core_.fd(), TCFLSH, TCOFLUSH) != 0) failure = errno;
  return failure == 0 ? Outcome::Success() : Failure(failure);
}

Outcome TerminalDevice::SetEventMask(std::uint32_t mask) {
  core_.SetEventMask(mask);
  return Outcome::Success();
}

Outcome TerminalDevice::Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead,
                             AsyncRecord& record) {
  return read_.Start(buffer, count, bytesRead, record);
}

std::uint32_t TerminalDevice::ReadQueued(void* buffer, std::uint32_t count, std::uint32_t most) {
  return read_.TakeQueued(buffer, count, most);
}

Outcome TerminalDevice::Write(const void* data, std::uint32_t count, std::uint32_t& bytesWritten,
                              AsyncRecord& record) {
  return write_.Start(data, count, bytesWritten, record);
}

Outcome TerminalDevice::WaitLineEvent(std::uint32_t& eventMask, AsyncRecord& record) {
  return lineEvents_.Start(eventMask, record);
}

Operation* TerminalDevice::OperationFor(AsyncRecord& record) {
  // The record names the kind, and the operation of that kind belongs to the calling thread
  // (the one that started it), so only that one is looked at.
  switch (StateOf(record).kind) {
    case OperationKind::Read:
      return &read_;
    case OperationKind::Write:
      return &write_;
    case OperationKind::LineEventWait:
      return &lineEvents_;
    case OperationKind::None:
      break;
  }
  return nullptr;
}

// bytes stays 0 unless the operation has ended. Without wait, a pending one gives Incomplete at
// once.
Outcome TerminalDevice::GetResult(AsyncRecord& record, std::uint32_t& bytes, bool wait) {
  bytes = 0;
  // A reference into the record, not a copy: Finish writes there while WaitForAny moves the
  // operation along, and the second look at pending must see it.
  const RecordState& state = StateOf(record);
  if (state.device != this) return Failure(EINVAL);  // no operation of this device used it
  if (state.pending) {
    if (!wait) return Outcome::Of(Status::Incomplete);
    Event* const events[] = {&record.event()};
    const WaitResult result = WaitForAny(events);
    if (result.kind == WaitResult::Kind::Failed) return result.failure;
    // The event was set by somebody else while the operation still runs.
    if (state.pending) return Outcome::Of(Status::Incomplete);
  }
  bytes = state.bytes;
  return Outcome::Of(state.status, state.systemCode);
}

// Nothing to cancel counts as success. Otherwise the result stays in the record for GetResult: a
// read of 100 bytes cancelled after gathering 40 gives Aborted with 40 bytes.
Outcome TerminalDevice::Cancel(AsyncRecord& record) {
  const RecordState& state = StateOf(record);
  if (state.device != this || !state.pending) return Outcome::Success();
  // Carries makes sure that the operation runs for this very record before it is aborted.
  if (Operation* operation = OperationFor(record); operation && operation->Carries(record))
    operation->Abort();
  return Outcome::Success();
}

Outcome TerminalDevice::ClearErrors(std::uint32_t& errors) {
  errors = 0;
  if (core_.LinesCanReport()) {
    if (const int failure = core_.PollLines(); failure != 0) return Failure(failure);
  }
  errors = core_.TakeErrors();
  return Outcome::Success();
}

// Translates Linux's bits into the Windows ones; carrier detect is called RLSD there. With CTS and
// carrier up, the result is kModemCts | kModemRlsd.
Outcome TerminalDevice::GetModemLines(std::uint32_t& lines) {
  lines = 0;
  int bits = 0;
  if (ioctl(core_.fd(), TIOCMGET, &bits) != 0) return LineFailure(errno);
  if (bits & TIOCM_CTS) lines |= kModemCts;
  if (bits & TIOCM_DSR) lines |= kModemDsr;
  if (bits & TIOCM_RNG) lines |= kModemRing;
  if (bits & TIOCM_CAR) lines |= kModemRlsd;
  return Outcome::Success();
}

Outcome TerminalDevice::SetControlLine(ControlLine line, bool on) {
  const int bit = line == ControlLine::Dtr ? TIOCM_DTR : TIOCM_RTS;
  // The mask holds a single bit, so switching DTR leaves RTS alone, and the other way round.
  if (ioctl(core_.fd(), on ? TIOCMBIS : TIOCMBIC, &bit) != 0) return LineFailure(errno);
  return Outcome::Success();
}

// The break has no duration of its own: it lasts until a call with false ends it.
Outcome TerminalDevice::SetBreak(bool on) {
  if (ioctl(core_.fd(), on ? TIOCSBRK : TIOCCBRK) != 0) return LineFailure(errno);
  return Outcome::Success();
}

}  // namespace posix
}  // namespace platform
