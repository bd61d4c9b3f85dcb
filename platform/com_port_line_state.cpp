/*
 * Translates a line state into one full list of commands in a fixed order, from which both senders
 * pick what to send. The full send drops only an input flow value that the output's value already
 * implies; the change send builds the list for both states and keeps what the current one lacks.
 * Both refuse a target state that fails the range check before they touch the output list. The way
 * back takes one answer at a time and writes it into the state only if its value fits.
 */
#include "platform/com_port_line_state.h"

#include <algorithm>

namespace platform {
namespace {

// The control fields' values after the shift; 0 means off. Handshake, and toggle for RTS, reach
// the default branches in AllCommands and add no command.
constexpr std::uint32_t kControlOn = 1, kControlHandshake = 2;

std::uint32_t DtrControl(const LineState& state) {
  return (state.flags & dcb::kDtrControlMask) >> dcb::kDtrControlShift;
}
std::uint32_t RtsControl(const LineState& state) {
  return (state.flags & dcb::kRtsControlMask) >> dcb::kRtsControlShift;
}

bool Carried(const LineState& state) {
  return state.baudRate != 0 && state.byteSize >= 5 && state.byteSize <= 8 &&
         state.parity <= dcb::kSpaceParity && state.stopBits <= dcb::kTwoStopBits;
}

// A switch, not an offset as for parity: the state's codes run one, one and a half, two, the
// protocol's one, two, one and a half.
std::uint8_t StopSizeOf(std::uint8_t stopBits) {
  switch (stopBits) {
    case dcb::kOne5StopBits:
      return cpo::kStopOneAndHalf;
    case dcb::kTwoStopBits:
      return cpo::kStopTwo;
    default:
      return cpo::kStopOne;
  }
}

// Every command of the state, in sending order; the input's flow is always there, so that two
// states' lists can be compared item by item.
std::vector<ComPortCommand> AllCommands(const LineState& state) {
  std::vector<ComPortCommand> commands;
  commands.push_back({cpo::kSetBaudRate, state.baudRate});
  commands.push_back({cpo::kSetDataSize, state.byteSize});
  // The protocol counts parity from 1, since 0 asks for the current setting: even is 2 in the
  // state and 3 here.
  commands.push_back({cpo::kSetParity, static_cast<std::uint32_t>(state.parity + 1)});
  commands.push_back({cpo::kSetStopSize, StopSizeOf(state.stopBits)});

  // Hardware flow wins over XON/XOFF in both directions, because each direction has a single flow
  // value: with CTS flow and kOutX both set, only the hardware values go out.
  const bool hardware =
      (state.flags & dcb::kOutxCtsFlow) != 0 || RtsControl(state) == kControlHandshake;
  const bool outX = (state.flags & dcb::kOutX) != 0, inX = (state.flags & dcb::kInX) != 0;
  std::uint8_t flow = cpo::kFlowNone, inboundFlow = cpo::kInboundFlowNone;
  if (hardware) {
    flow = cpo::kFlowHardware;
    inboundFlow = cpo::kInboundFlowHardware;
  } else {
    if (outX) flow = cpo::kFlowXonXoff;
    if (inX) inboundFlow = cpo::kInboundFlowXonXoff;
  }
  commands.push_back({cpo::kSetControl, flow});
  commands.push_back({cpo::kSetControl, inboundFlow});

  // From here on places vary: without a DTR command, RTS stands at index 6 instead of 7.
  switch (DtrControl(state)) {
    case 0:
      commands.push_back({cpo::kSetControl, cpo::kDtrOff});
      break;
    case kControlOn:
      commands.push_back({cpo::kSetControl, cpo::kDtrOn});
      break;
    default:
      break;
  }
  switch (RtsControl(state)) {
    case 0:
      commands.push_back({cpo::kSetControl, cpo::kRtsOff});
      break;
    case kControlOn:
      commands.push_back({cpo::kSetControl, cpo::kRtsOn});
      break;
    default:
      break;
  }
  return commands;
}

// The output's flow value sets the input's the same way, unless an input value follows it.
bool InputFollowsOutput(std::uint32_t flow, std::uint32_t inboundFlow) {
  return (flow == cpo::kFlowNone && inboundFlow == cpo::kInboundFlowNone) ||
         (flow == cpo::kFlowXonXoff && inboundFlow == cpo::kInboundFlowXonXoff) ||
         (flow == cpo::kFlowHardware && inboundFlow == cpo::kInboundFlowHardware);
}

// Where the flow commands stand in AllCommands.
constexpr std::size_t kFlowAt = 4, kInboundFlowAt = 5;

}  // namespace

bool AppendComPortCommandsFor(const LineState& state, std::vector<ComPortCommand>& out) {
  if (!Carried(state)) return false;
  const std::vector<ComPortCommand> commands = AllCommands(state);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    // XON/XOFF both ways needs the output value alone. For output only, kInboundFlowNone must
    // follow, or the server would use XON/XOFF on the input as well.
    if (i == kInboundFlowAt &&
        InputFollowsOutput(commands[kFlowAt].value, commands[kInboundFlowAt].value)) {
      continue;
    }
    out.push_back(commands[i]);
  }
  return true;
}

bool AppendComPortCommandsForChange(const LineState& current, const LineState& wanted,
                                    std::vector<ComPortCommand>& out) {
  if (!Carried(wanted)) return false;
  const std::vector<ComPortCommand> before = AllCommands(current);
  const std::vector<ComPortCommand> after = AllCommands(wanted);
  for (std::size_t i = 0; i < after.size(); ++i) {
    const ComPortCommand& command = after[i];
    // Searched by value, not by index, because a missing DTR command moves RTS up. A command that
    // only the current state has, as when DTR goes from on to handshake, sends nothing.
    const bool changed = std::find(before.begin(), before.end(), command) == before.end();
    if (i == kInboundFlowAt) {
      // A new output value sets the input too: send the input's after it unless it follows.
      const bool flowChanged = after[kFlowAt] != before[kFlowAt];
      // Going from XON/XOFF both ways to input only, the input's value is in both lists yet must
      // be sent again, since the new kFlowNone switches the input off too.
      if (flowChanged ? InputFollowsOutput(after[kFlowAt].value, command.value) : !changed)
        continue;
    } else if (!changed) {
      continue;
    }
    out.push_back(command);
  }
  return true;
}

void ApplyComPortAnswer(const ComPortCommand& answer, LineState& state) {
  switch (answer.code) {
    case cpo::kSetBaudRate:
      if (answer.value != 0) state.baudRate = answer.value;
      break;
    case cpo::kSetDataSize:
      // Checked at full width before narrowing: 264 would otherwise be stored as 8.
      if (answer.value >= 5 && answer.value <= 8)
        state.byteSize = static_cast<std::uint8_t>(answer.value);
      break;
    case cpo::kSetParity:
      // Undoes the offset from AllCommands; the lower bound keeps a 0 from wrapping to 255.
      if (answer.value >= cpo::kParityNone && answer.value <= cpo::kParitySpace)
        state.parity = static_cast<std::uint8_t>(answer.value - 1);
      break;
    case cpo::kSetStopSize:
      if (answer.value == cpo::kStopOne) state.stopBits = dcb::kOneStopBit;
      if (answer.value == cpo::kStopTwo) state.stopBits = dcb::kTwoStopBits;
      if (answer.value == cpo::kStopOneAndHalf) state.stopBits = dcb::kOne5StopBits;
      break;
    default:
      break;
  }
}

}  // namespace platform
