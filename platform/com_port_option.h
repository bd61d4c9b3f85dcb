// RFC 2217's COM-PORT-OPTION messages: the commands we send to set the server's serial port
// (rate, data size, parity, stop size, flow control, break, DTR, RTS, the notice masks, purges),
// and what the server sends back: the value it set after each command, the line and modem state
// notices, and flow-control suspend and resume. Pure: bytes in, bytes or values out.
//
// Threads: none; plain functions on values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// RFC 2217's codes.
namespace cpo {
// Commands from us; the server's answers and notices carry the same code plus kServerOffset.
inline constexpr std::uint8_t kSignature = 0;
inline constexpr std::uint8_t kSetBaudRate = 1;  // value: 4 bytes, network order; 0 asks
inline constexpr std::uint8_t kSetDataSize = 2;  // value: 5 to 8; 0 asks
inline constexpr std::uint8_t kSetParity = 3;
inline constexpr std::uint8_t kSetStopSize = 4;
inline constexpr std::uint8_t kSetControl = 5;
inline constexpr std::uint8_t kNotifyLineState = 6;
inline constexpr std::uint8_t kNotifyModemState = 7;
inline constexpr std::uint8_t kFlowControlSuspend = 8;
inline constexpr std::uint8_t kFlowControlResume = 9;
inline constexpr std::uint8_t kSetLineStateMask = 10;
inline constexpr std::uint8_t kSetModemStateMask = 11;
inline constexpr std::uint8_t kPurgeData = 12;
inline constexpr std::uint8_t kServerOffset = 100;

// SET-PARITY (0 asks).
inline constexpr std::uint8_t kParityNone = 1, kParityOdd = 2, kParityEven = 3, kParityMark = 4,
                              kParitySpace = 5;
// SET-STOPSIZE (0 asks).
inline constexpr std::uint8_t kStopOne = 1, kStopTwo = 2, kStopOneAndHalf = 3;

// SET-CONTROL: five settings share the command, each with its own values; the first of each
// group asks for the server's current value.
inline constexpr std::uint8_t kAskFlow = 0;  // flow control, outbound (or both ways)
inline constexpr std::uint8_t kFlowNone = 1, kFlowXonXoff = 2, kFlowHardware = 3;
inline constexpr std::uint8_t kFlowDcd = 17, kFlowDsr = 19;
inline constexpr std::uint8_t kAskBreak = 4, kBreakOn = 5, kBreakOff = 6;
inline constexpr std::uint8_t kAskDtr = 7, kDtrOn = 8, kDtrOff = 9;
inline constexpr std::uint8_t kAskRts = 10, kRtsOn = 11, kRtsOff = 12;
inline constexpr std::uint8_t kAskInboundFlow = 13;
inline constexpr std::uint8_t kInboundFlowNone = 14, kInboundFlowXonXoff = 15,
                              kInboundFlowHardware = 16, kInboundFlowDtr = 18;

// PURGE-DATA: the server's buffers to empty.
inline constexpr std::uint8_t kPurgeReceive = 1, kPurgeTransmit = 2, kPurgeBoth = 3;

// NOTIFY-LINESTATE bits (also SET-LINESTATE-MASK's).
inline constexpr std::uint8_t kLineTimeout = 0x80;
inline constexpr std::uint8_t kLineShiftRegisterEmpty = 0x40;
inline constexpr std::uint8_t kLineHoldingRegisterEmpty = 0x20;
inline constexpr std::uint8_t kLineBreak = 0x10;
inline constexpr std::uint8_t kLineFramingError = 0x08;
inline constexpr std::uint8_t kLineParityError = 0x04;
inline constexpr std::uint8_t kLineOverrunError = 0x02;
inline constexpr std::uint8_t kLineDataReady = 0x01;

// NOTIFY-MODEMSTATE bits (also SET-MODEMSTATE-MASK's).
inline constexpr std::uint8_t kModemDcd = 0x80;
inline constexpr std::uint8_t kModemRi = 0x40;
inline constexpr std::uint8_t kModemDsr = 0x20;
inline constexpr std::uint8_t kModemCts = 0x10;
inline constexpr std::uint8_t kModemDcdDelta = 0x08;
inline constexpr std::uint8_t kModemRiTrailingEdge = 0x04;
inline constexpr std::uint8_t kModemDsrDelta = 0x02;
inline constexpr std::uint8_t kModemCtsDelta = 0x01;
}  // namespace cpo

// What one command sets, and so what its answer reports: SET-CONTROL's values make five.
enum class ComPortSetting : std::uint8_t {
  BaudRate,
  DataSize,
  Parity,
  StopSize,
  Flow,
  Break,
  Dtr,
  Rts,
  InboundFlow,
  LineStateMask,
  ModemStateMask,
  Purge,
};

// One command with its value as on the wire: ours, or the server's answer with kServerOffset
// taken off the code.
struct ComPortCommand {
  std::uint8_t code = 0;  // cpo::kSet*, cpo::kPurgeData
  std::uint32_t value = 0;

  bool operator==(const ComPortCommand&) const = default;
};

// The setting a command is about; none for a code or a SET-CONTROL value RFC 2217 does not
// define, and for the codes that set nothing (signature, notices, suspend and resume).
std::optional<ComPortSetting> SettingOf(const ComPortCommand& command);
// True when the command asks for the server's current value instead of setting one.
bool AsksOnly(const ComPortCommand& command);

// Appends IAC SB COM-PORT-OPTION <code> <value> IAC SE, with IAC doubled inside: the rate in 4
// bytes, every other value in one.
void AppendComPortCommand(const ComPortCommand& command, std::vector<std::uint8_t>& out);

// A COM-PORT-OPTION message from the server (a subnegotiation's payload).
struct ComPortMessage {
  enum class Kind : std::uint8_t {
    Answer,       // the value the server has set (after a command of ours, or of its own): answer
    LineState,    // NOTIFY-LINESTATE: state
    ModemState,   // NOTIFY-MODEMSTATE: state
    FlowSuspend,  // hold our data until FlowResume
    FlowResume,
    Other,      // the signature, or one of our own codes sent back: nothing to do
    Malformed,  // too short for its code, a code or a SET-CONTROL value RFC 2217 lacks
  };
  Kind kind = Kind::Other;
  ComPortCommand answer;   // code without kServerOffset
  std::uint8_t state = 0;  // the notice's cpo::kLine* or cpo::kModem* bits
};

// Decodes a message; bytes after the value are ignored (a server that sends the rate in 8
// bytes has the 4 that count first).
ComPortMessage DecodeComPortMessage(std::span<const std::uint8_t> payload);

// The layer's line errors (kError* of platform/serial_device.h) in a NOTIFY-LINESTATE state.
std::uint32_t LineErrorsOf(std::uint8_t lineState);

// A NOTIFY-MODEMSTATE state in the layer's terms.
struct ModemState {
  std::uint32_t lines = 0;    // kModemCts, kModemDsr, kModemRing, kModemRlsd: the lines now
  std::uint32_t changed = 0;  // the same bits for the lines that changed since the last notice
                              // (for the ring indicator: a ring that ended)
  bool operator==(const ModemState&) const = default;
};
ModemState ModemStateOf(std::uint8_t modemState);

// The line events (kEventRlsd, kEventRing) that a modem state reports.
std::uint32_t LineEventsOf(const ModemState& state);

}  // namespace platform
