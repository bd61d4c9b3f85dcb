// The serial device on Linux: a terminal device (a UART, a USB adapter, a pseudo-terminal)
// opened non-blocking, with Windows' serial semantics built on termios2, poll() and the
// layer's own input queue.
//
// How it works:
// - Open: "/dev/" + name (a name starting with "/" as it stands), O_RDWR | O_NOCTTY | O_NONBLOCK.
//   Not shared: an exclusive flock() (a second open by us, or by a program that also locks,
//   fails with EBUSY) and TIOCEXCL (best effort; root passes it anyway).
// - SetupQueues: fails with ENOTTY for a device that is no terminal, puts the terminal in raw
//   mode and sizes the layer's input queue (never below 64 KiB, so that one read() can take
//   what a fast line brings; at most 16 MiB).
// - Reads come from the layer's input queue; the device is read into it with one non-blocking
//   read() of up to 64 KiB whenever a read needs more. Time-outs are kept by the layer, with
//   Windows' rules (read_timing.h).
// - Pending operations are moved along by WaitForAny on the thread that started them
//   (platform/posix/event_impl.h); Purge from another thread wakes that thread.
// - A device that goes away (EIO, ENXIO, ENODEV, end of file, a hang-up that poll reports)
//   fails the pending or next read, write or line-event wait with the system's code, or ENODEV
//   where the layer decided. Bytes that came before are delivered first.
//
// What Linux cannot do, and how the layer reports it:
// - 1.5 stop bits: Linux has no such setting, but a UART sends 1.5 stop bits for "two" when
//   the character has 5 data bits; so ONE5STOPBITS with 5 data bits is set as two (CSTOPB),
//   and read back as 1.5. As on Windows, 1.5 stop bits with 6 to 8 data bits and 2 stop bits
//   with 5 data bits are refused: the write fails (EINVAL) and the device keeps its state.
// - XON/XOFF limits (xonLimit, xoffLimit): the driver decides when to send XOFF itself; the
//   values are kept and read back, but not applied.
// - fTXContinueOnXoff, fOutxDsrFlow (DSR output flow), DTR handshake, fDsrSensitivity, RTS
//   toggle and fAbortOnError: no counterpart. They are kept and read back; the write does not
//   fail for them. DTR handshake and RTS toggle leave the line as it was; RTS handshake and
//   fOutxCtsFlow are both CRTSCTS, where the driver drives RTS.
// - fNull (drop received zero bytes) and fErrorChar (replace bytes received with errors) are
//   done by the layer as bytes enter its queue; parity checking (fParity) sets INPCK with
//   PARMRK, and the layer reads the driver's marks to find the bytes with errors.
// - eofChar, evtChar and the reserved fields: kept and read back, not applied.
// - A new event mask does not end a line-event wait that is pending (Windows ends it with no
//   events); the wait goes on, watching the new mask.
// - Modem lines: a device without them (a pseudo-terminal) fails TIOCMBIS/TIOCMBIC; the layer
//   takes that as "no such lines", not as a failure of the line-state write. GetModemLines,
//   SetControlLine and SetBreak answer NotSupported there (ENOTTY, EINVAL), with the code.
// - A driver may adjust a setting silently (a pseudo-terminal always keeps 8 data bits and no
//   parity; a driver may not do mark or space parity). GetLineState reports what the device
//   holds; only a baud rate that is not what was asked (more than 3% off) fails the write.
// - Line events: carrier and ring changes, and the line errors overrun, framing, parity, break
//   and driver buffer overrun, come from the driver's counters (TIOCGICOUNT) or modem lines
//   (TIOCMGET) where the driver has them, looked at every 50 ms while a line-event wait runs;
//   a device with neither leaves the wait pending. Errors in received bytes are also seen from
//   the driver's marks (a parity or framing error, kErrorRxParity; a break, kErrorBreak) when
//   the driver has no counters.
//
// Threads: as platform/serial_device.h says (a reader, a writer, the owner). Each operation
// belongs to its thread (read_operation.h, write_operation.h, line_event_operation.h); the
// state they share lives in DeviceCore (device_core.h), which says how each part is guarded.
// lineStateMutex_ guards the remembered line state and serialises line-state writes. Destroy
// the device only when no other thread is inside it and no operation is pending on another
// thread; operations of the destroying thread still pending end as Aborted.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "platform/posix/device_core.h"
#include "platform/posix/line_event_operation.h"
#include "platform/posix/read_operation.h"
#include "platform/posix/unique_fd.h"
#include "platform/posix/write_operation.h"
#include "platform/serial_device.h"

namespace platform::posix {

// The device a port name means: "/dev/" + name, or a name that starts with "/" as it stands.
std::string DevicePath(std::string_view portName);

class TerminalDevice final : public SerialDevice {
 public:
  static OpenResult Open(const std::string& path);
  ~TerminalDevice() override;

  bool IsCharacterDevice() override;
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
  TerminalDevice(UniqueFd fd, UniqueFd readWake, UniqueFd writeWake);
  Operation* OperationFor(AsyncRecord& record);

  DeviceCore core_;
  ReadOperation read_;
  WriteOperation write_;
  LineEventOperation lineEvents_;

  std::mutex lineStateMutex_;
  LineState remembered_;  // what Linux keeps no counterpart of; guarded by lineStateMutex_
};

}  // namespace platform::posix
