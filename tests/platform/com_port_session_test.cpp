// One RFC 2217 connection's protocol against a scripted server: COM-PORT-OPTION decided by the
// server's answer (and the notice masks set once it is agreed), line states sent as the commands
// the server does not hold yet, answers taken, refused or missing (and a setting the server never
// answers not asked again for the same value), answers to other commands never taken for the
// line state's, the server's notices as line errors, modem lines and events, flow control, and
// what makes no sense dropped and counted, never data.
#include "platform/com_port_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/com_port_line_state.h"
#include "tests/platform/telnet_recorder.h"

namespace platform {
namespace {

using namespace telnet;
using Clock = ComPortSession::Clock;
using Answer = ComPortSession::LineStateAnswer;
using std::chrono::milliseconds;

const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);
Clock::time_point At(int ms) {
  return kStart + milliseconds(ms);
}
constexpr milliseconds kAnswerTime{1000};

// What the server sends.
Bytes Negotiation(std::uint8_t verb, std::uint8_t option) {
  return {kIac, verb, option};
}
Bytes ServerMessage(std::uint8_t code, Bytes value) {
  Bytes payload{static_cast<std::uint8_t>(code + cpo::kServerOffset)};
  payload.insert(payload.end(), value.begin(), value.end());
  Bytes out;
  AppendTelnetSubnegotiation(kComPortOption, payload, out);
  return out;
}
Bytes AnswerOf(const ComPortCommand& command) {
  if (command.code == cpo::kSetBaudRate) {
    const std::uint32_t v = command.value;
    return ServerMessage(command.code,
                         {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
  }
  return ServerMessage(command.code, {static_cast<std::uint8_t>(command.value)});
}
Bytes Command(const ComPortCommand& command) {
  Bytes out;
  AppendComPortCommand(command, out);
  return out;
}

bool Contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

LineState State(std::uint32_t baud, std::uint8_t dataBits = 8, std::uint8_t parity = 0,
                std::uint8_t stopBits = 0) {
  LineState state = InitialNetworkLineState();
  state.baudRate = baud;
  state.byteSize = dataBits;
  state.parity = parity;
  state.stopBits = stopBits;
  return state;
}

// The commands a state sends, as AppendComPortCommandsFor lists them.
std::vector<ComPortCommand> CommandsOf(const LineState& state) {
  std::vector<ComPortCommand> commands;
  AppendComPortCommandsFor(state, commands);
  return commands;
}

class DataCollector : public ComPortDataSink {
 public:
  void OnPortData(std::span<const std::uint8_t> bytes) override {
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  Bytes data;
};

class ComPortSessionTest : public testing::Test {
 protected:
  ComPortSessionTest() { session.Start(sent); }

  // The server sends this at `ms`; our replies go to `sent`.
  void Server(const Bytes& bytes, int ms = 0) { session.Receive(bytes, At(ms), data, sent); }
  void Agree() {
    Server(Join({Negotiation(kDo, kComPortOption), Negotiation(kWill, kBinary),
                 Negotiation(kDo, kBinary)}));
    sent.clear();
  }
  // Sends the state and returns the commands it sent.
  std::vector<ComPortCommand> SendState(const LineState& state, int ms = 0) {
    Bytes out;
    EXPECT_TRUE(session.SendLineState(state, At(ms), out));
    std::vector<ComPortCommand> commands;
    for (const ComPortCommand& command : CommandsOf(state))
      if (Contains(out, Command(command))) commands.push_back(command);
    Bytes expected;
    for (const ComPortCommand& command : commands)
      AppendComPortCommand(command, expected);
    EXPECT_EQ(out, expected) << "only whole commands of the state, in order";
    return commands;
  }
  void AnswerAll(const std::vector<ComPortCommand>& commands, int ms = 0) {
    for (const ComPortCommand& command : commands)
      Server(AnswerOf(command), ms);
  }

  ComPortSession session{kAnswerTime};
  DataCollector data;
  Bytes sent;
};

TEST_F(ComPortSessionTest, PortControlWaitsForTheServersAnswerAndThenSetsTheNoticeMasks) {
  EXPECT_FALSE(session.PortControlDecided());
  Server(Negotiation(kWill, kBinary));
  EXPECT_FALSE(session.PortControlDecided());
  Server(Negotiation(kDo, kComPortOption));
  EXPECT_TRUE(session.PortControlDecided());
  EXPECT_TRUE(session.PortControl());
  EXPECT_TRUE(Contains(sent, Command({cpo::kSetLineStateMask, 0x1E})));
  EXPECT_TRUE(Contains(sent, Command({cpo::kSetModemStateMask, 0xFF})));
  // Once only.
  sent.clear();
  Server(Negotiation(kDo, kComPortOption));
  EXPECT_TRUE(sent.empty());
}

TEST_F(ComPortSessionTest, AServerThatRefusesTheOptionDecidesWithoutControlAndGetsNoMasks) {
  sent.clear();
  Server(Negotiation(kDont, kComPortOption));
  EXPECT_TRUE(session.PortControlDecided());
  EXPECT_FALSE(session.PortControl());
  EXPECT_FALSE(Contains(sent, Command({cpo::kSetLineStateMask, 0x1E})));
}

TEST_F(ComPortSessionTest, AStateAnsweredInFullIsTakenAndOnlyChangesGoAfterIt) {
  Agree();
  const LineState first = State(115200, 7, dcb::kEvenParity, dcb::kTwoStopBits);
  const std::vector<ComPortCommand> all = SendState(first);
  EXPECT_EQ(all, CommandsOf(first));
  EXPECT_FALSE(session.LineStateAnswered());
  AnswerAll(all, 10);
  EXPECT_TRUE(session.LineStateAnswered());
  EXPECT_EQ(session.CloseLineState(At(10)).kind, Answer::Kind::Taken);
  EXPECT_EQ(session.lineState().baudRate, 115200u);

  EXPECT_TRUE(SendState(first, 20).empty());
  EXPECT_TRUE(session.LineStateAnswered());
  EXPECT_EQ(session.CloseLineState(At(20)).kind, Answer::Kind::Taken);

  LineState faster = first;
  faster.baudRate = 230400;
  const std::vector<ComPortCommand> change = SendState(faster, 30);
  EXPECT_EQ(change, (std::vector<ComPortCommand>{{cpo::kSetBaudRate, 230400}}));
}

TEST_F(ComPortSessionTest, AnotherValueIsARefusalAndTheStateReadsWhatTheServerSet) {
  Agree();
  const LineState wanted = State(921600);
  const std::vector<ComPortCommand> all = SendState(wanted);
  for (const ComPortCommand& command : all)
    Server(AnswerOf(command.code == cpo::kSetBaudRate ? ComPortCommand{cpo::kSetBaudRate, 115200}
                                                      : command));
  const Answer answer = session.CloseLineState(At(5));
  EXPECT_EQ(answer.kind, Answer::Kind::Refused);
  EXPECT_EQ(answer.command, (ComPortCommand{cpo::kSetBaudRate, 921600}));
  EXPECT_EQ(session.lineState().baudRate, 115200u);
  // Asked again, the rate goes again: the server holds another.
  EXPECT_EQ(SendState(wanted, 10), (std::vector<ComPortCommand>{{cpo::kSetBaudRate, 921600}}));
}

TEST_F(ComPortSessionTest, AnUnansweredSettingIsToldOnceAndNotAskedAgainForTheSameValue) {
  Agree();
  const LineState wanted = State(19200);
  const std::vector<ComPortCommand> all = SendState(wanted);
  // As ser2net answers for a port without modem lines: everything but DTR and RTS.
  for (const ComPortCommand& command : all)
    if (SettingOf(command) != ComPortSetting::Dtr && SettingOf(command) != ComPortSetting::Rts)
      Server(AnswerOf(command), 10);
  EXPECT_FALSE(session.LineStateAnswered());
  const Answer answer = session.CloseLineState(At(1000));
  EXPECT_EQ(answer.kind, Answer::Kind::NoAnswer);
  EXPECT_EQ(answer.command, (ComPortCommand{cpo::kSetControl, cpo::kDtrOn}));
  EXPECT_EQ(session.lineState().baudRate, 19200u);

  EXPECT_TRUE(SendState(wanted, 1100).empty());
  LineState dtrOff = wanted;
  dtrOff.flags &= ~dcb::kDtrControlMask;
  EXPECT_EQ(SendState(dtrOff, 1200),
            (std::vector<ComPortCommand>{{cpo::kSetControl, cpo::kDtrOff}}));
}

TEST_F(ComPortSessionTest, AnAnswerAfterItsTimeIsTheServersOwnChange) {
  Agree();
  SendState(State(38400));
  EXPECT_EQ(session.CloseLineState(At(1000)).kind, Answer::Kind::NoAnswer);
  Server(AnswerOf({cpo::kSetBaudRate, 57600}), 1500);
  EXPECT_EQ(session.lineState().baudRate, 57600u);
}

TEST_F(ComPortSessionTest, AnAnswerToAnEarlierCommandIsNotTakenForTheLineStates) {
  Agree();
  const std::vector<ComPortCommand> all = SendState(State(9600));
  AnswerAll(all);
  session.CloseLineState(At(0));
  Bytes out;
  session.SendCommand({cpo::kSetControl, cpo::kDtrOff}, At(10), out);
  EXPECT_EQ(out, Command({cpo::kSetControl, cpo::kDtrOff}));
  // The line state raises DTR again; the server answers only the first command.
  LineState dtrOn = State(9600);
  const std::vector<ComPortCommand> change = SendState(dtrOn, 20);
  ASSERT_EQ(change, (std::vector<ComPortCommand>{{cpo::kSetControl, cpo::kDtrOn}}));
  Server(AnswerOf({cpo::kSetControl, cpo::kDtrOff}), 30);
  EXPECT_FALSE(session.LineStateAnswered());
  EXPECT_EQ(session.CloseLineState(At(1020)).kind, Answer::Kind::NoAnswer);
}

TEST_F(ComPortSessionTest, ANewFlowValueForBothWaysCarriesTheInboundFlowWithIt) {
  Agree();
  LineState hardware = State(9600);
  hardware.flags |= dcb::kOutxCtsFlow;
  const std::vector<ComPortCommand> first = SendState(hardware);
  AnswerAll(first);
  session.CloseLineState(At(0));
  // Back to none: one command for both ways.
  const std::vector<ComPortCommand> none = SendState(State(9600), 10);
  EXPECT_EQ(none, (std::vector<ComPortCommand>{{cpo::kSetControl, cpo::kFlowNone}}));
  AnswerAll(none, 10);
  session.CloseLineState(At(10));
  // XON/XOFF on input only: the inbound value alone.
  LineState inX = State(9600);
  inX.flags |= dcb::kInX;
  EXPECT_EQ(SendState(inX, 20),
            (std::vector<ComPortCommand>{{cpo::kSetControl, cpo::kInboundFlowXonXoff}}));
}

TEST_F(ComPortSessionTest, AStateNoCommandCarriesSendsNothing) {
  Agree();
  Bytes out;
  EXPECT_FALSE(session.SendLineState(State(0), At(0), out));
  EXPECT_FALSE(session.SendLineState(State(9600, 9), At(0), out));
  EXPECT_TRUE(out.empty());
}

TEST_F(ComPortSessionTest, LineStateNoticesAreLineErrorsWithTheirEvent) {
  Agree();
  Server(ServerMessage(cpo::kNotifyLineState,
                       {cpo::kLineParityError | cpo::kLineFramingError | cpo::kLineDataReady}));
  EXPECT_EQ(session.TakeErrors(), kErrorRxParity | kErrorFrame);
  EXPECT_EQ(session.TakeEvents(), kEventErr);
  EXPECT_EQ(session.TakeErrors(), 0u);
  // A state with no error in it (the transmitter's registers, data ready) is no event.
  Server(ServerMessage(cpo::kNotifyLineState,
                       {cpo::kLineShiftRegisterEmpty | cpo::kLineHoldingRegisterEmpty}));
  EXPECT_EQ(session.TakeErrors(), 0u);
  EXPECT_EQ(session.TakeEvents(), 0u);
}

TEST_F(ComPortSessionTest, ModemStateNoticesAreTheLinesAndTheirEvents) {
  Agree();
  EXPECT_FALSE(session.ModemLines().has_value());
  Server(ServerMessage(cpo::kNotifyModemState, {cpo::kModemCts | cpo::kModemDsr}));
  EXPECT_EQ(session.ModemLines(), kModemCts | kModemDsr);
  EXPECT_EQ(session.TakeEvents(), 0u);
  // The carrier rises, told with its change bit, then falls, told without it.
  Server(ServerMessage(cpo::kNotifyModemState, {cpo::kModemDcd | cpo::kModemDcdDelta}));
  EXPECT_EQ(session.ModemLines(), kModemRlsd);
  EXPECT_EQ(session.TakeEvents(), kEventRlsd);
  Server(ServerMessage(cpo::kNotifyModemState, {0}));
  EXPECT_EQ(session.TakeEvents(), kEventRlsd);
  // A ring that ends.
  Server(ServerMessage(cpo::kNotifyModemState, {cpo::kModemRi}));
  EXPECT_EQ(session.TakeEvents(), 0u);
  Server(ServerMessage(cpo::kNotifyModemState, {cpo::kModemRiTrailingEdge}));
  EXPECT_EQ(session.TakeEvents(), kEventRing);
}

TEST_F(ComPortSessionTest, FlowControlHoldsAndReleasesOurData) {
  Agree();
  Server(ServerMessage(cpo::kFlowControlSuspend, {}));
  EXPECT_TRUE(session.DataHeld());
  Server(ServerMessage(cpo::kFlowControlResume, {}));
  EXPECT_FALSE(session.DataHeld());
}

TEST_F(ComPortSessionTest, DataComesThroughAloneAndWhatMakesNoSenseIsDroppedAndCounted) {
  Agree();
  const Bytes stream = Join({Text("ab"),
                             {kIac, kIac},
                             ServerMessage(cpo::kNotifyModemState, {0x10}),
                             Text("c"),
                             ServerMessage(cpo::kSetBaudRate, {0x00, 0x01}),  // a rate in 2 bytes
                             ServerMessage(cpo::kSetControl, {200}),          // no such value
                             {kIac, kSb, kComPortOption},
                             Bytes(100, 'x'),
                             {kIac, kSe},  // too long
                             Text("d"),
                             {kIac, kSb, 99, 1, 2, kIac, kSe},
                             Text("e")});
  // Split at every byte: the same whole.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    ComPortSession fresh(kAnswerTime);
    DataCollector collected;
    Bytes replies;
    fresh.Receive(std::span(stream).first(cut), At(0), collected, replies);
    fresh.Receive(std::span(stream).subspan(cut), At(0), collected, replies);
    EXPECT_EQ(collected.data, Text("ab\xFF"
                                   "cde"))
        << "cut at " << cut;
    EXPECT_EQ(fresh.Dropped(), 3u) << "cut at " << cut;
    EXPECT_EQ(fresh.ModemLines(), kModemCts) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace platform
