/*
 * Packs commands into Telnet subnegotiations and sorts the payloads that come back into answers,
 * notices and flow requests. A decoded answer has the same form as a command, so the same
 * classification serves both, and decoding relies on it to reject codes and control values it does
 * not know. Line and modem notices leave the decoder as raw bytes; separate functions then map
 * them to the serial layer's error, line and event bits. No state is kept between calls.
 */
#include "platform/com_port_option.h"

#include "platform/serial_device.h"
#include "platform/telnet_codec.h"

namespace platform {
namespace {

// SET-CONTROL carries five settings under one code, so the value alone tells which is meant; a
// value that asks belongs to the same setting as the values that set it.
std::optional<ComPortSetting> ControlSettingOf(std::uint32_t value) {
  switch (value) {
    case cpo::kAskFlow:
    case cpo::kFlowNone:
    case cpo::kFlowXonXoff:
    case cpo::kFlowHardware:
    case cpo::kFlowDcd:
    case cpo::kFlowDsr:
      return ComPortSetting::Flow;
    case cpo::kAskBreak:
    case cpo::kBreakOn:
    case cpo::kBreakOff:
      return ComPortSetting::Break;
    case cpo::kAskDtr:
    case cpo::kDtrOn:
    case cpo::kDtrOff:
      return ComPortSetting::Dtr;
    case cpo::kAskRts:
    case cpo::kRtsOn:
    case cpo::kRtsOff:
      return ComPortSetting::Rts;
    case cpo::kAskInboundFlow:
    case cpo::kInboundFlowNone:
    case cpo::kInboundFlowXonXoff:
    case cpo::kInboundFlowHardware:
    case cpo::kInboundFlowDtr:
      return ComPortSetting::InboundFlow;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The value matters only for SET-CONTROL. A data size of 99 still counts as DataSize, so whoever
// uses the value must check its range, as ApplyComPortAnswer does.
std::optional<ComPortSetting> SettingOf(const ComPortCommand& command) {
  switch (command.code) {
    case cpo::kSetBaudRate:
      return ComPortSetting::BaudRate;
    case cpo::kSetDataSize:
      return ComPortSetting::DataSize;
    case cpo::kSetParity:
      return ComPortSetting::Parity;
    case cpo::kSetStopSize:
      return ComPortSetting::StopSize;
    case cpo::kSetControl:
      return ControlSettingOf(command.value);
    case cpo::kSetLineStateMask:
      return ComPortSetting::LineStateMask;
    case cpo::kSetModemStateMask:
      return ComPortSetting::ModemStateMask;
    case cpo::kPurgeData:
      return ComPortSetting::Purge;
    default:
      return std::nullopt;
  }
}

// Zero is a question only for the first four codes; SET-CONTROL has a separate asking value for
// each setting. The masks go to the default, because a mask of 0 is a real value.
bool AsksOnly(const ComPortCommand& command) {
  switch (command.code) {
    case cpo::kSetBaudRate:
    case cpo::kSetDataSize:
    case cpo::kSetParity:
    case cpo::kSetStopSize:
      return command.value == 0;
    case cpo::kSetControl:
      return command.value == cpo::kAskFlow || command.value == cpo::kAskBreak ||
             command.value == cpo::kAskDtr || command.value == cpo::kAskRts ||
             command.value == cpo::kAskInboundFlow;
    default:
      return false;
  }
}

void AppendComPortCommand(const ComPortCommand& command, std::vector<std::uint8_t>& out) {
  std::uint8_t payload[5] = {command.code};
  std::size_t length = 1;
  // The rate takes four bytes, highest first; other values take one, so only their low eight bits
  // go out. A rate of 9600 is 2580h and is written 00 00 25 80, which together with the code fills
  // the payload.
  const int width = command.code == cpo::kSetBaudRate ? 4 : 1;
  for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
    payload[length++] = static_cast<std::uint8_t>(command.value >> shift);
  AppendTelnetSubnegotiation(telnet::kComPortOption, {payload, length}, out);
}

ComPortMessage DecodeComPortMessage(std::span<const std::uint8_t> payload) {
  ComPortMessage message;
  if (payload.empty()) {
    message.kind = ComPortMessage::Kind::Malformed;
    return message;
  }
  if (payload[0] < cpo::kServerOffset) return message;  // one of our codes: Other
  // Cannot wrap after the check above. With the offset gone, the server's code compares with the
  // same constants as our own commands.
  const std::uint8_t code = static_cast<std::uint8_t>(payload[0] - cpo::kServerOffset);
  const std::span<const std::uint8_t> value = payload.subspan(1);
  // These three are settled before the length check, since a suspend or resume has no value and a
  // signature may be empty.
  switch (code) {
    case cpo::kSignature:
      return message;
    case cpo::kFlowControlSuspend:
      message.kind = ComPortMessage::Kind::FlowSuspend;
      return message;
    case cpo::kFlowControlResume:
      message.kind = ComPortMessage::Kind::FlowResume;
      return message;
    default:
      break;
  }

  // Malformed until the value proves good, so that the early returns below report it without
  // setting it again.
  message.kind = ComPortMessage::Kind::Malformed;
  const std::size_t width = code == cpo::kSetBaudRate ? 4 : 1;
  // Only too short a value is refused; bytes past the width are ignored.
  if (value.size() < width) return message;
  // Notices must branch off before SettingOf, which has no setting for their codes and would leave
  // them Malformed.
  if (code == cpo::kNotifyLineState || code == cpo::kNotifyModemState) {
    message.kind = code == cpo::kNotifyLineState ? ComPortMessage::Kind::LineState
                                                 : ComPortMessage::Kind::ModemState;
    message.state = value[0];
    return message;
  }
  // Highest byte first, the reverse of AppendComPortCommand: 00 01 C2 00 gives 115200.
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < width; ++i)
    number = (number << 8) | value[i];
  const ComPortCommand answer{code, number};
  if (!SettingOf(answer)) return message;  // an unknown code or SET-CONTROL value
  message.kind = ComPortMessage::Kind::Answer;
  message.answer = answer;
  return message;
}

// Several errors can be set at once. The remaining bits of the byte are dropped, so a notice
// without any of these four gives 0.
std::uint32_t LineErrorsOf(std::uint8_t lineState) {
  std::uint32_t errors = 0;
  if (lineState & cpo::kLineOverrunError) errors |= kErrorOverrun;
  if (lineState & cpo::kLineParityError) errors |= kErrorRxParity;
  if (lineState & cpo::kLineFramingError) errors |= kErrorFrame;
  if (lineState & cpo::kLineBreak) errors |= kErrorBreak;
  return errors;
}

// Levels and changes are copied independently. For ring the protocol reports only the trailing
// edge, so it counts as changed when the ringing stops, not when it starts.
ModemState ModemStateOf(std::uint8_t modemState) {
  ModemState state;
  if (modemState & cpo::kModemCts) state.lines |= kModemCts;
  if (modemState & cpo::kModemDsr) state.lines |= kModemDsr;
  if (modemState & cpo::kModemRi) state.lines |= kModemRing;
  if (modemState & cpo::kModemDcd) state.lines |= kModemRlsd;
  if (modemState & cpo::kModemCtsDelta) state.changed |= kModemCts;
  if (modemState & cpo::kModemDsrDelta) state.changed |= kModemDsr;
  if (modemState & cpo::kModemRiTrailingEdge) state.changed |= kModemRing;
  if (modemState & cpo::kModemDcdDelta) state.changed |= kModemRlsd;
  return state;
}

// Looks at the changes, not the levels: a carrier that is merely on raises nothing, while one just
// lost raises kEventRlsd although its bit in lines is clear.
std::uint32_t LineEventsOf(const ModemState& state) {
  std::uint32_t events = 0;
  if (state.changed & kModemRlsd) events |= kEventRlsd;
  if (state.changed & kModemRing) events |= kEventRing;
  return events;
}

}  // namespace platform
