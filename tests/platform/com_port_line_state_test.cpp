// The layer's line state as COM-PORT-OPTION commands, all of them or only what changed, and the
// server's answers back into the state.
#include "platform/com_port_line_state.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using C = ComPortCommand;

// The control values are numbers in a field of several bits, not flags of their own: RTS toggle
// (3) has the same bits as on (1) and handshake (2) together. A test for one of them must mask the
// field and compare, as the change-from-all-different test does with kRtsControlMask. A field left
// at 0 means the line is off.
constexpr std::uint32_t kDtrOn = 1u << dcb::kDtrControlShift;
constexpr std::uint32_t kDtrHandshake = 2u << dcb::kDtrControlShift;
constexpr std::uint32_t kRtsOn = 1u << dcb::kRtsControlShift;
constexpr std::uint32_t kRtsHandshake = 2u << dcb::kRtsControlShift;
constexpr std::uint32_t kRtsToggle = 3u << dcb::kRtsControlShift;

// The flags given are the whole set apart from kBinary, which is added here. Passing 0 therefore
// asks for DTR and RTS both off and no flow control, not for some default.
LineState State(std::uint32_t rate, std::uint8_t size, std::uint8_t parity, std::uint8_t stop,
                std::uint32_t flags) {
  LineState state;
  state.baudRate = rate;
  state.byteSize = size;
  state.parity = parity;
  state.stopBits = stop;
  state.flags = dcb::kBinary | flags;
  return state;
}

// The starting point of most change cases. Editing a value here changes which commands those cases
// expect.
const LineState k8N1 = State(9600, 8, dcb::kNoParity, dcb::kOneStopBit, kDtrOn | kRtsOn);

// Listed in the order the commands are expected: rate, data size, parity, stop size, then the
// control values with flow before DTR and DTR before RTS. The tests compare whole vectors, so a
// different order fails even with the same commands.
const C kRate9600{cpo::kSetBaudRate, 9600}, kSize8{cpo::kSetDataSize, 8},
    kNone{cpo::kSetParity, cpo::kParityNone}, kStop1{cpo::kSetStopSize, cpo::kStopOne},
    kNoFlow{cpo::kSetControl, cpo::kFlowNone}, kDtr{cpo::kSetControl, cpo::kDtrOn},
    kRts{cpo::kSetControl, cpo::kRtsOn};

// The name becomes part of the test's name in GoogleTest, so it must be unique in the table and
// made of letters, digits and underscores.
struct CommandsCase {
  std::string name;
  LineState state;
  std::vector<C> commands;
};

// The bare codes 1 to 5 are rate, data size, parity, stop size and control, as in the named
// commands above. An outbound flow value sets the input too, so an inbound value follows only
// where the two directions differ: XON/XOFF on output alone needs kInboundFlowNone after it. A
// line under handshake or toggle gets no on or off command.
const CommandsCase kCommandCases[] = {
    {"EightNoneOne", k8N1, {kRate9600, kSize8, kNone, kStop1, kNoFlow, kDtr, kRts}},
    {"SevenEvenTwo",
     State(115200, 7, dcb::kEvenParity, dcb::kTwoStopBits, 0),
     {{1, 115200},
      {2, 7},
      {3, cpo::kParityEven},
      {4, cpo::kStopTwo},
      kNoFlow,
      {5, cpo::kDtrOff},
      {5, cpo::kRtsOff}}},
    {"FiveOddOneAndHalf",
     State(300, 5, dcb::kOddParity, dcb::kOne5StopBits, kDtrOn | kRtsOn),
     {{1, 300}, {2, 5}, {3, cpo::kParityOdd}, {4, cpo::kStopOneAndHalf}, kNoFlow, kDtr, kRts}},
    {"MarkAndSpace",
     State(9600, 8, dcb::kMarkParity, dcb::kOneStopBit, kDtrOn | kRtsOn),
     {kRate9600, kSize8, {3, cpo::kParityMark}, kStop1, kNoFlow, kDtr, kRts}},
    {"SpaceParity",
     State(9600, 8, dcb::kSpaceParity, dcb::kOneStopBit, kDtrOn | kRtsOn),
     {kRate9600, kSize8, {3, cpo::kParitySpace}, kStop1, kNoFlow, kDtr, kRts}},
    // CTS output flow with RTS handshake: hardware both ways, the server drives RTS.
    {"HardwareFlow",
     State(9600, 8, 0, 0, dcb::kOutxCtsFlow | kDtrOn | kRtsHandshake),
     {kRate9600, kSize8, kNone, kStop1, {5, cpo::kFlowHardware}, kDtr}},
    {"CtsFlowAloneIsHardwareFlow",
     State(9600, 8, 0, 0, dcb::kOutxCtsFlow | kDtrOn | kRtsOn),
     {kRate9600, kSize8, kNone, kStop1, {5, cpo::kFlowHardware}, kDtr, kRts}},
    {"XonXoffBothWays",
     State(9600, 8, 0, 0, dcb::kOutX | dcb::kInX | kDtrOn | kRtsOn),
     {kRate9600, kSize8, kNone, kStop1, {5, cpo::kFlowXonXoff}, kDtr, kRts}},
    {"XonXoffOutputOnly",
     State(9600, 8, 0, 0, dcb::kOutX | kDtrOn | kRtsOn),
     {kRate9600,
      kSize8,
      kNone,
      kStop1,
      {5, cpo::kFlowXonXoff},
      {5, cpo::kInboundFlowNone},
      kDtr,
      kRts}},
    {"XonXoffInputOnly",
     State(9600, 8, 0, 0, dcb::kInX | kDtrOn | kRtsOn),
     {kRate9600, kSize8, kNone, kStop1, kNoFlow, {5, cpo::kInboundFlowXonXoff}, kDtr, kRts}},
    {"HandshakeAndToggleLeaveTheLines",
     State(9600, 8, 0, 0, kDtrHandshake | kRtsToggle),
     {kRate9600, kSize8, kNone, kStop1, kNoFlow}},
};

class ComPortCommandsTest : public testing::TestWithParam<CommandsCase> {};

TEST_P(ComPortCommandsTest, AllCommands) {
  const CommandsCase& c = GetParam();
  // Purge is a command the state itself does not produce, so it can only survive at the front if
  // the function appends and does not clear.
  std::vector<C> out = {{cpo::kPurgeData, 3}};  // appended after what is there
  ASSERT_TRUE(AppendComPortCommandsFor(c.state, out));
  std::vector<C> expected = {{cpo::kPurgeData, 3}};
  expected.insert(expected.end(), c.commands.begin(), c.commands.end());
  EXPECT_EQ(out, expected);
}

// From nothing in common to the state: every command goes, as AppendComPortCommandsFor's.
TEST_P(ComPortCommandsTest, ChangeFromAllDifferentSendsAll) {
  const CommandsCase& c = GetParam();
  // Rate 1 and size 6 occur in no case of the table. A new case that used either would lose that
  // command here and fail, because the value would count as unchanged.
  LineState other = State(1, 6, dcb::kNoParity, dcb::kOneStopBit, 0);
  if (c.state.parity == dcb::kNoParity) other.parity = dcb::kOddParity;
  if (c.state.stopBits == dcb::kOneStopBit) other.stopBits = dcb::kTwoStopBits;
  // CTS output flow or RTS handshake, either one, is taken as hardware flow, so that the starting
  // state can be given the opposite.
  const bool hardware = (c.state.flags & dcb::kOutxCtsFlow) != 0 ||
                        (c.state.flags & dcb::kRtsControlMask) == kRtsHandshake;
  // Makes flow, DTR and RTS differ as well. With wanted flags 0 (SevenEvenTwo) the start has both
  // lines on and CTS flow, so no flow, DTR off and RTS off must all be sent. When a line is wanted
  // on, the start keeps it off from the 0 passed above.
  other.flags |= ((c.state.flags & dcb::kDtrControlMask) == 0 ? kDtrOn : 0) |
                 ((c.state.flags & dcb::kRtsControlMask) == 0 ? kRtsOn : 0) |
                 (hardware ? 0 : dcb::kOutxCtsFlow);
  std::vector<C> out;
  ASSERT_TRUE(AppendComPortCommandsForChange(other, c.state, out));
  EXPECT_EQ(out, c.commands);
}

INSTANTIATE_TEST_SUITE_P(States, ComPortCommandsTest, testing::ValuesIn(kCommandCases),
                         [](const testing::TestParamInfo<CommandsCase>& param) {
                           return param.param.name;
                         });

// An empty command list means that the change must succeed and send nothing.
struct ChangeCase {
  std::string name;
  LineState current, wanted;
  std::vector<C> commands;
};

// Replaces the flags and does not add to them: With(k8N1, kRtsOn) drops DTR, which is how the
// DtrOff case turns it off.
LineState With(LineState state, std::uint32_t flags) {
  state.flags = dcb::kBinary | flags;
  return state;
}
LineState WithRate(LineState state, std::uint32_t rate) {
  state.baudRate = rate;
  return state;
}

// What counts is the command a state would need, not whether its bits differ. DTR going from on to
// handshake changes bits but has no command. Coming back from hardware flow, RTS goes from
// handshake to on and must be sent, while DTR was on before and is left out.
const ChangeCase kChangeCases[] = {
    {"Nothing", k8N1, k8N1, {}},
    {"RateOnly", k8N1, WithRate(k8N1, 57600), {{1, 57600}}},
    {"DtrOff", k8N1, With(k8N1, kRtsOn), {{5, cpo::kDtrOff}}},
    {"DtrToHandshakeSendsNothing", k8N1, With(k8N1, kDtrHandshake | kRtsOn), {}},
    {"FlowNoneToXonXoffBothWays",
     k8N1,
     With(k8N1, dcb::kOutX | dcb::kInX | kDtrOn | kRtsOn),
     {{5, cpo::kFlowXonXoff}}},
    {"FlowNoneToXonXoffOutput",
     k8N1,
     With(k8N1, dcb::kOutX | kDtrOn | kRtsOn),
     {{5, cpo::kFlowXonXoff}, {5, cpo::kInboundFlowNone}}},
    // The output's value is unchanged; only the input's is sent.
    {"XonXoffOutputToBothWays",
     With(k8N1, dcb::kOutX | kDtrOn | kRtsOn),
     With(k8N1, dcb::kOutX | dcb::kInX | kDtrOn | kRtsOn),
     {{5, cpo::kInboundFlowXonXoff}}},
    // A new output value sets the input as well, so the input's own follows it.
    {"XonXoffInputToHardware",
     With(k8N1, dcb::kInX | kDtrOn | kRtsOn),
     With(k8N1, dcb::kOutxCtsFlow | kDtrOn | kRtsHandshake),
     {{5, cpo::kFlowHardware}}},
    {"HardwareToXonXoffInput",
     With(k8N1, dcb::kOutxCtsFlow | kDtrOn | kRtsHandshake),
     With(k8N1, dcb::kInX | kDtrOn | kRtsOn),
     {kNoFlow, {5, cpo::kInboundFlowXonXoff}, kRts}},
};

class ComPortChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ComPortChangeTest, OnlyWhatChanged) {
  const ChangeCase& c = GetParam();
  std::vector<C> out;
  ASSERT_TRUE(AppendComPortCommandsForChange(c.current, c.wanted, out));
  EXPECT_EQ(out, c.commands);
}

INSTANTIATE_TEST_SUITE_P(Changes, ComPortChangeTest, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& param) {
                           return param.param.name;
                         });

TEST(ComPortCommandsTest, StatesNoCommandCarriesAreRefused) {
  // The last two entries take the value just past the highest parity and the highest stop size.
  const LineState refused[] = {
      State(0, 8, 0, 0, 0),     // rate 0 would ask instead
      State(9600, 4, 0, 0, 0),  // too few data bits
      State(9600, 9, 0, 0, 0),  // too many
      State(9600, 8, dcb::kSpaceParity + 1, 0, 0),
      State(9600, 8, 0, dcb::kTwoStopBits + 1, 0),
  };
  for (const LineState& state : refused) {
    // Shared by both calls, so the check at the end covers both. Most of these states have a valid
    // rate, yet even its command must not be left behind: a refusal appends nothing.
    std::vector<C> out;
    EXPECT_FALSE(AppendComPortCommandsFor(state, out));
    EXPECT_FALSE(AppendComPortCommandsForChange(k8N1, state, out));
    EXPECT_TRUE(out.empty());
  }
}

TEST(ComPortAnswerTest, AnswersWrittenBackIntoTheState) {
  struct Case {
    C answer;
    LineState expected;
  };
  const LineState start = State(9600, 8, dcb::kNoParity, dcb::kOneStopBit, kDtrOn | kRtsOn);
  // Applies one edit to a copy of the starting state, so an expected state differs from it in that
  // field alone.
  auto changed = [&](auto change) {
    LineState state = start;
    change(state);
    return state;
  };
  // Values outside the range (rate 0, size 9, parity 6, stop size 0) must leave the state as it
  // was. A control answer changes nothing either, so DTR off keeps the DTR bits in the flags.
  const Case cases[] = {
      {{1, 115200}, changed([](LineState& s) { s.baudRate = 115200; })},
      {{1, 0}, start},
      {{2, 7}, changed([](LineState& s) { s.byteSize = 7; })},
      {{2, 9}, start},
      {{3, cpo::kParityNone}, start},
      {{3, cpo::kParityOdd}, changed([](LineState& s) { s.parity = dcb::kOddParity; })},
      {{3, cpo::kParityEven}, changed([](LineState& s) { s.parity = dcb::kEvenParity; })},
      {{3, cpo::kParityMark}, changed([](LineState& s) { s.parity = dcb::kMarkParity; })},
      {{3, cpo::kParitySpace}, changed([](LineState& s) { s.parity = dcb::kSpaceParity; })},
      {{3, 6}, start},
      {{4, cpo::kStopTwo}, changed([](LineState& s) { s.stopBits = dcb::kTwoStopBits; })},
      {{4, cpo::kStopOneAndHalf}, changed([](LineState& s) { s.stopBits = dcb::kOne5StopBits; })},
      {{4, 0}, start},
      {{5, cpo::kDtrOff}, start},
  };
  for (const Case& c : cases) {
    // A fresh copy for each answer, so that one answer's effect cannot hide another's.
    LineState state = start;
    ApplyComPortAnswer(c.answer, state);
    EXPECT_EQ(state.baudRate, c.expected.baudRate) << int(c.answer.code) << ' ' << c.answer.value;
    EXPECT_EQ(state.byteSize, c.expected.byteSize) << int(c.answer.code) << ' ' << c.answer.value;
    EXPECT_EQ(state.parity, c.expected.parity) << int(c.answer.code) << ' ' << c.answer.value;
    EXPECT_EQ(state.stopBits, c.expected.stopBits) << int(c.answer.code) << ' ' << c.answer.value;
    EXPECT_EQ(state.flags, c.expected.flags) << int(c.answer.code) << ' ' << c.answer.value;
  }
  // The answer to each command of a state gives back that state.
  const LineState far = State(300, 5, dcb::kMarkParity, dcb::kOne5StopBits, kDtrOn | kRtsOn);
  std::vector<C> commands;
  ASSERT_TRUE(AppendComPortCommandsFor(far, commands));
  // Begins from a state that differs from the far one in rate, size, parity and stop bits, so
  // these can match at the end only if the answers set them. The commands serve as the answers
  // unchanged, since both carry the same codes and values here. The flags are not compared,
  // because control answers are not written back.
  LineState state = start;
  for (const C& answer : commands)
    ApplyComPortAnswer(answer, state);
  EXPECT_EQ(state.baudRate, far.baudRate);
  EXPECT_EQ(state.byteSize, far.byteSize);
  EXPECT_EQ(state.parity, far.parity);
  EXPECT_EQ(state.stopBits, far.stopBits);
}

}  // namespace
}  // namespace platform
