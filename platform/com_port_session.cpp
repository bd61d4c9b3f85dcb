#include "platform/com_port_session.h"

#include <algorithm>

#include "platform/com_port_line_state.h"

namespace platform {
namespace {

// Every line error, and the modem lines with their changes.
constexpr std::uint8_t kLineStateMask =
    cpo::kLineBreak | cpo::kLineFramingError | cpo::kLineParityError | cpo::kLineOverrunError;
constexpr std::uint8_t kModemStateMask = 0xFF;

}  // namespace

LineState InitialNetworkLineState() {
  LineState state;
  state.length = 28;  // sizeof(DCB)
  state.baudRate = 9600;
  state.flags = dcb::kBinary | (1u << dcb::kDtrControlShift) | (1u << dcb::kRtsControlShift);
  return state;
}

ComPortSession::ComPortSession(Clock::duration answerTime)
    : requests_(answerTime), answerTime_(answerTime), lineState_(InitialNetworkLineState()) {}

void ComPortSession::Start(std::vector<std::uint8_t>& out) {
  negotiation_.Start(out);
}

bool ComPortSession::PortControlDecided() const {
  return !negotiation_.OursAsked(telnet::kComPortOption);
}

void ComPortSession::Receive(std::span<const std::uint8_t> chunk, Clock::time_point now,
                             ComPortDataSink& data, std::vector<std::uint8_t>& out) {
  ExpireOverdue(now);
  data_ = &data;
  out_ = &out;
  decoder_.Feed(chunk, *this);
  data_ = nullptr;
  out_ = nullptr;
}

void ComPortSession::OnData(std::span<const std::uint8_t> bytes) {
  data_->OnPortData(bytes);
}

void ComPortSession::OnNegotiation(TelnetVerb verb, std::uint8_t option) {
  negotiation_.Receive(verb, option, *out_);
  if (!masksSent_ && negotiation_.ComPortControl()) {
    masksSent_ = true;
    AppendComPortCommand({cpo::kSetLineStateMask, kLineStateMask}, *out_);
    AppendComPortCommand({cpo::kSetModemStateMask, kModemStateMask}, *out_);
  }
}

void ComPortSession::OnSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload) {
  if (option != telnet::kComPortOption) return;  // an option we refused: nothing of ours
  const ComPortMessage message = DecodeComPortMessage(payload);
  switch (message.kind) {
    case ComPortMessage::Kind::Answer:
      OnAnswer(message.answer);
      break;
    case ComPortMessage::Kind::LineState:
      if (const std::uint32_t errors = LineErrorsOf(message.state); errors != 0) {
        errors_ |= errors;
        events_ |= kEventErr;
      }
      break;
    case ComPortMessage::Kind::ModemState:
      OnModemState(message.state);
      break;
    case ComPortMessage::Kind::FlowSuspend:
      dataHeld_ = true;
      break;
    case ComPortMessage::Kind::FlowResume:
      dataHeld_ = false;
      break;
    case ComPortMessage::Kind::Other:
      break;
    case ComPortMessage::Kind::Malformed:
      ++malformed_;
      break;
  }
}

void ComPortSession::OnAnswer(const ComPortCommand& answer) {
  const ComPortRequests::Verdict verdict = requests_.Answered(answer);
  server_.Confirmed(answer);
  ApplyComPortAnswer(answer, lineState_);
  const std::optional<ComPortSetting> setting = SettingOf(answer);
  if (!setting || verdict.kind == ComPortRequests::Verdict::Kind::Unasked) return;
  // Answers come in the order of the commands: while a command of the setting still waits, this
  // answer was for an earlier one; the last is for the latest, the line state's own if it sent one.
  Awaited& awaited = AwaitedOf(*setting);
  if (awaited == Awaited::Waiting && !requests_.Awaits(*setting))
    awaited =
        verdict.kind == ComPortRequests::Verdict::Kind::Taken ? Awaited::Taken : Awaited::Refused;
}

void ComPortSession::OnModemState(std::uint8_t state) {
  const ModemState modem = ModemStateOf(state);
  events_ |= LineEventsOf(modem);
  // A server that tells only the lines, without their change bits, still reports the carrier's
  // change and a ring that ended.
  if (modemLines_) {
    const std::uint32_t changed = *modemLines_ ^ modem.lines;
    if (changed & kModemRlsd) events_ |= kEventRlsd;
    if ((changed & kModemRing) && !(modem.lines & kModemRing)) events_ |= kEventRing;
  }
  modemLines_ = modem.lines;
}

void ComPortSession::ExpireOverdue(Clock::time_point now) {
  for (const ComPortCommand& command : requests_.TakeOverdue(now)) {
    server_.Assume(command);
    Awaited& awaited = AwaitedOf(*SettingOf(command));
    if (awaited == Awaited::Waiting) awaited = Awaited::NoAnswer;
  }
}

bool ComPortSession::SendLineState(const LineState& wanted, Clock::time_point now,
                                   std::vector<std::uint8_t>& out) {
  std::vector<ComPortCommand> commands;
  if (!server_.CommandsFor(wanted, commands)) return false;
  ExpireOverdue(now);
  awaited_.fill(Awaited::None);
  lineStateSent_ = commands;
  lineStateDue_ = now + answerTime_;
  for (const ComPortCommand& command : commands) {
    AppendComPortCommand(command, out);
    requests_.Sent(command, now);
    AwaitedOf(*SettingOf(command)) = Awaited::Waiting;
  }
  // Kept as asked until an answer says otherwise; the fields no command carries stay as given.
  lineState_ = wanted;
  return true;
}

bool ComPortSession::LineStateAnswered() const {
  return std::none_of(
      lineStateSent_.begin(), lineStateSent_.end(),
      [&](const ComPortCommand& command) { return requests_.Awaits(*SettingOf(command)); });
}

ComPortSession::LineStateAnswer ComPortSession::CloseLineState(Clock::time_point now) {
  ExpireOverdue(now);
  LineStateAnswer answer;
  for (const ComPortCommand& command : lineStateSent_) {
    const ComPortSetting setting = *SettingOf(command);
    Awaited& awaited = AwaitedOf(setting);
    if (awaited == Awaited::Waiting) {
      // Its answer, should it still come, is taken as the server's own change.
      awaited = Awaited::NoAnswer;
      server_.Assume(command);
    }
    if (answer.kind == LineStateAnswer::Kind::Taken && awaited != Awaited::Taken) {
      answer.kind = awaited == Awaited::Refused ? LineStateAnswer::Kind::Refused
                                                : LineStateAnswer::Kind::NoAnswer;
      answer.command = command;
    }
  }
  lineStateSent_.clear();
  awaited_.fill(Awaited::None);
  return answer;
}

void ComPortSession::SendCommand(const ComPortCommand& command, Clock::time_point now,
                                 std::vector<std::uint8_t>& out) {
  ExpireOverdue(now);
  AppendComPortCommand(command, out);
  requests_.Sent(command, now);
  server_.Assume(command);  // a line state sent next must not take the old value for the server's
}

}  // namespace platform
