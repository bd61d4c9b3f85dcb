// An open serial device, with the operations and the meanings of Windows' serial API: line state
// (the DCB), time-outs (COMMTIMEOUTS), driver queues, purges, watched line events, and
// asynchronous read, write and line-event wait that end in one of three ways: done at once,
// pending (the record's event is signalled when it ends), or failed.
//
// Threads: one device is used by three threads at once, as the engine does on Windows: a reader
// (Read, WaitLineEvent and their GetResult/Cancel), a writer (Write and its GetResult/Cancel) and
// the owner (SetLineState, SetTimeouts, Purge, ClearErrors). An asynchronous operation is
// collected and cancelled by the thread that started it. Purge may be called from any thread and
// ends the other threads' pending operations (they then complete as Aborted).
//
// What Linux cannot do is written next to the Linux implementation (platform/posix/), and the
// layer reports it as stated there, never by failing the whole line-state write.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/async_record.h"
#include "platform/outcome.h"

namespace platform {

// Flag word of the line state; bit positions as in Windows' DCB.
namespace dcb {
inline constexpr std::uint32_t kBinary = 1u << 0;
inline constexpr std::uint32_t kParity = 1u << 1;          // check parity on input
inline constexpr std::uint32_t kOutxCtsFlow = 1u << 2;     // output waits for CTS
inline constexpr std::uint32_t kOutxDsrFlow = 1u << 3;     // output waits for DSR
inline constexpr int kDtrControlShift = 4;                 // 2 bits: 0 off, 1 on, 2 handshake
inline constexpr std::uint32_t kDsrSensitivity = 1u << 6;  // input ignored while DSR is low
inline constexpr std::uint32_t kTxContinueOnXoff = 1u << 7;
inline constexpr std::uint32_t kOutX = 1u << 8;        // XON/XOFF on output
inline constexpr std::uint32_t kInX = 1u << 9;         // XON/XOFF on input
inline constexpr std::uint32_t kErrorChar = 1u << 10;  // replace bytes with parity errors
inline constexpr std::uint32_t kNull = 1u << 11;       // discard received zero bytes
inline constexpr int kRtsControlShift = 12;            // 2 bits: 0 off, 1 on, 2 handshake, 3 toggle
inline constexpr std::uint32_t kAbortOnError = 1u << 14;

inline constexpr std::uint32_t kDtrControlMask = 3u << kDtrControlShift;
inline constexpr std::uint32_t kRtsControlMask = 3u << kRtsControlShift;

inline constexpr std::uint8_t kNoParity = 0, kOddParity = 1, kEvenParity = 2, kMarkParity = 3,
                              kSpaceParity = 4;
inline constexpr std::uint8_t kOneStopBit = 0, kOne5StopBits = 1, kTwoStopBits = 2;
}  // namespace dcb

// The device's line state: Windows' DCB, field for field.
struct LineState {
  std::uint32_t length = 0;  // DCBlength: kept as read
  std::uint32_t baudRate = 0;
  std::uint32_t flags = 0;     // see dcb::
  std::uint16_t reserved = 0;  // wReserved: kept as read
  std::uint16_t xonLimit = 0;
  std::uint16_t xoffLimit = 0;
  std::uint8_t byteSize = 8;  // 5 to 8
  std::uint8_t parity = dcb::kNoParity;
  std::uint8_t stopBits = dcb::kOneStopBit;
  char xonChar = 0x11;
  char xoffChar = 0x13;
  char errorChar = 0;
  char eofChar = 0;
  char evtChar = 0;
  std::uint16_t reserved1 = 0;  // wReserved1: kept as read
};

// Time-outs in milliseconds, with Windows' meanings: a read of n bytes ends when n bytes have
// come, when the line has been quiet for readInterval after a byte (0: no interval limit), or
// when readTotalMultiplier * n + readTotalConstant has passed since it started (both 0: no total
// limit; such a read can end with 0 bytes). readInterval = 0xFFFFFFFF with both totals 0 returns
// at once with what has arrived. A write ends when all bytes are out or when its total limit
// (writeTotalMultiplier * n + writeTotalConstant, both 0: none) has passed.
struct Timeouts {
  std::uint32_t readInterval = 0;
  std::uint32_t readTotalMultiplier = 0;
  std::uint32_t readTotalConstant = 0;
  std::uint32_t writeTotalMultiplier = 0;
  std::uint32_t writeTotalConstant = 0;
};

// Purge flags.
inline constexpr std::uint32_t kPurgeTxAbort = 0x1;  // end the pending write
inline constexpr std::uint32_t kPurgeRxAbort = 0x2;  // end the pending read
inline constexpr std::uint32_t kPurgeTxClear = 0x4;  // empty the output queue
inline constexpr std::uint32_t kPurgeRxClear = 0x8;  // empty the input queue

// Line events that can be watched (SetEventMask) and that WaitLineEvent reports.
inline constexpr std::uint32_t kEventRlsd = 0x20;   // carrier detect changed
inline constexpr std::uint32_t kEventErr = 0x80;    // a line error; ClearErrors tells which
inline constexpr std::uint32_t kEventRing = 0x100;  // ring indicator

// Line errors reported by ClearErrors.
inline constexpr std::uint32_t kErrorRxOver = 0x1;    // the input queue overflowed
inline constexpr std::uint32_t kErrorOverrun = 0x2;   // the hardware lost a byte
inline constexpr std::uint32_t kErrorRxParity = 0x4;  // parity error
inline constexpr std::uint32_t kErrorFrame = 0x8;     // framing error
inline constexpr std::uint32_t kErrorBreak = 0x10;    // break received

// Modem lines as GetModemLines reports them (bit values of GetCommModemStatus).
inline constexpr std::uint32_t kModemCts = 0x10;
inline constexpr std::uint32_t kModemDsr = 0x20;
inline constexpr std::uint32_t kModemRing = 0x40;
inline constexpr std::uint32_t kModemRlsd = 0x80;  // carrier detect (DCD)

// The lines this end drives (EscapeCommFunction).
enum class ControlLine : std::uint8_t { Dtr, Rts };

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;  // closes the device

  // True when the device is a character device (GetFileType is FILE_TYPE_CHAR).
  virtual bool IsCharacterDevice() = 0;
  // Sizes the driver's queues (SetupComm); fails on a device that is no serial port.
  virtual Outcome SetupQueues(std::uint32_t inputSize, std::uint32_t outputSize) = 0;

  virtual Outcome GetLineState(LineState& state) = 0;
  // A state the driver refuses (a rate it cannot make, a pairing of data and stop bits it does
  // not take) fails, and the device keeps its previous state.
  virtual Outcome SetLineState(const LineState& state) = 0;
  virtual Outcome SetTimeouts(const Timeouts& timeouts) = 0;
  virtual Outcome Purge(std::uint32_t flags) = 0;
  virtual Outcome SetEventMask(std::uint32_t mask) = 0;

  // Asynchronous operations. Ok: done at once, the count is valid. Pending: running; the
  // record's event is reset now and signalled when it ends, then GetResult collects it.
  // The buffer, the count and the record stay the caller's and must live until then.
  virtual Outcome Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead,
                       AsyncRecord& record) = 0;
  // Reads that would each complete at once, taken in one call: as many whole reads of `count`
  // bytes as the system already holds, at most `most` bytes, one after the other into `buffer`.
  // Returns the bytes taken (a multiple of count); no record is involved. Where the system
  // cannot tell without reading (Windows), it takes none and the caller reads as usual.
  virtual std::uint32_t ReadQueued(void* /*buffer*/, std::uint32_t /*count*/,
                                   std::uint32_t /*most*/) {
    return 0;
  }
  virtual Outcome Write(const void* data, std::uint32_t count, std::uint32_t& bytesWritten,
                        AsyncRecord& record) = 0;
  // Ends when one of the watched events happens; eventMask then holds what happened.
  virtual Outcome WaitLineEvent(std::uint32_t& eventMask, AsyncRecord& record) = 0;
  // The result of the operation that carries this record (GetOverlappedResult): Incomplete when
  // it still runs and wait is false; with wait true it returns only when the operation has ended.
  virtual Outcome GetResult(AsyncRecord& record, std::uint32_t& bytes, bool wait) = 0;
  // Asks the pending operation of this record to end early (CancelIoEx); collect it afterwards
  // with GetResult(wait = true). Nothing pending: Ok.
  virtual Outcome Cancel(AsyncRecord& record) = 0;

  // The line errors since the last call, and clears them (ClearCommError).
  virtual Outcome ClearErrors(std::uint32_t& errors) = 0;

  // Modem lines. A device that has none (a pseudo-terminal) answers NotSupported, with the
  // system's code, so that the caller can tell "no such lines" from a failure.
  // The far end's lines now (GetCommModemStatus): kModem* bits.
  virtual Outcome GetModemLines(std::uint32_t& lines) = 0;
  // Raises or drops DTR or RTS (EscapeCommFunction SETDTR/CLRDTR/SETRTS/CLRRTS).
  virtual Outcome SetControlLine(ControlLine line, bool on) = 0;
  // Holds the line in the break state, or releases it (SetCommBreak / ClearCommBreak); a break
  // of a given length is a hold and a release that the caller times.
  virtual Outcome SetBreak(bool on) = 0;
};

struct OpenResult {
  std::unique_ptr<SerialDevice> device;  // null on failure
  Outcome failure;
};

// Opens a port by name for reading and writing, not shared with other programs, ready for
// asynchronous use. The name is the port's name as the port listing gives it ("COM3" on
// Windows, "ttyUSB0" on Linux); on Linux a name that starts with "/" is a path as it stands.
// A network port's name ("rfc2217://host:port", "tcp://host:port") opens a connection to it
// instead (platform/network_device.h), on every system.
OpenResult OpenSerialDevice(std::string_view portName);

}  // namespace platform
