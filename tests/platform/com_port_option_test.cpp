// COM-PORT-OPTION messages: our commands as bytes on the wire, the server's answers and notices
// back into values, and the notices' bits in the layer's terms.
#include "platform/com_port_option.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/serial_device.h"
#include "tests/platform/telnet_recorder.h"

namespace platform {
namespace {

using namespace telnet;
using Kind = ComPortMessage::Kind;

struct EncodingCase {
  std::string name;
  ComPortCommand command;
  Bytes wire;
};

const EncodingCase kEncodings[] = {
    {"Rate9600", {cpo::kSetBaudRate, 9600}, {kIac, kSb, 44, 1, 0, 0, 0x25, 0x80, kIac, kSe}},
    {"RateAsked", {cpo::kSetBaudRate, 0}, {kIac, kSb, 44, 1, 0, 0, 0, 0, kIac, kSe}},
    {"RateWithIacBytes",
     {cpo::kSetBaudRate, 0xFF00FFFF},
     {kIac, kSb, 44, 1, kIac, kIac, 0, kIac, kIac, kIac, kIac, kIac, kSe}},
    {"DataSize7", {cpo::kSetDataSize, 7}, {kIac, kSb, 44, 2, 7, kIac, kSe}},
    {"ParityEven", {cpo::kSetParity, cpo::kParityEven}, {kIac, kSb, 44, 3, 3, kIac, kSe}},
    {"StopOneAndHalf", {cpo::kSetStopSize, cpo::kStopOneAndHalf}, {kIac, kSb, 44, 4, 3, kIac, kSe}},
    {"HardwareFlow", {cpo::kSetControl, cpo::kFlowHardware}, {kIac, kSb, 44, 5, 3, kIac, kSe}},
    {"BreakOn", {cpo::kSetControl, cpo::kBreakOn}, {kIac, kSb, 44, 5, 5, kIac, kSe}},
    {"DtrOff", {cpo::kSetControl, cpo::kDtrOff}, {kIac, kSb, 44, 5, 9, kIac, kSe}},
    {"RtsOn", {cpo::kSetControl, cpo::kRtsOn}, {kIac, kSb, 44, 5, 11, kIac, kSe}},
    {"LineStateMaskAll",
     {cpo::kSetLineStateMask, 0xFF},
     {kIac, kSb, 44, 10, kIac, kIac, kIac, kSe}},
    {"ModemStateMask", {cpo::kSetModemStateMask, 0xF0}, {kIac, kSb, 44, 11, 0xF0, kIac, kSe}},
    {"PurgeBoth", {cpo::kPurgeData, cpo::kPurgeBoth}, {kIac, kSb, 44, 12, 3, kIac, kSe}},
};

class ComPortEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(ComPortEncodingTest, WritesTheWireBytes) {
  const EncodingCase& c = GetParam();
  Bytes out = {'x'};
  AppendComPortCommand(c.command, out);
  EXPECT_EQ(out, Join({{'x'}, c.wire}));
}

// What we send, read back as the server's answer of the same value, is the same command: the
// value's width and byte order agree both ways, IAC bytes included.
TEST_P(ComPortEncodingTest, ComesBackAsTheSameAnswer) {
  const EncodingCase& c = GetParam();
  Bytes wire;
  AppendComPortCommand(c.command, wire);
  TelnetDecoder decoder;
  TelnetRecorder recorder;
  decoder.Feed(wire, recorder);
  ASSERT_EQ(recorder.events.size(), 1u);
  ASSERT_EQ(recorder.events[0].option, kComPortOption);
  Bytes payload = recorder.events[0].bytes;
  payload[0] += cpo::kServerOffset;
  const ComPortMessage message = DecodeComPortMessage(payload);
  EXPECT_EQ(message.kind, Kind::Answer);
  EXPECT_EQ(message.answer, c.command);
}

INSTANTIATE_TEST_SUITE_P(Commands, ComPortEncodingTest, testing::ValuesIn(kEncodings),
                         [](const testing::TestParamInfo<EncodingCase>& param) {
                           return param.param.name;
                         });

struct MessageCase {
  std::string name;
  Bytes payload;
  Kind kind;
  ComPortCommand answer;
  std::uint8_t state;
};

const MessageCase kMessages[] = {
    {"Rate", {101, 0, 1, 0xC2, 0}, Kind::Answer, {cpo::kSetBaudRate, 115200}, 0},
    // One server sends the rate in 8 bytes, the 4 that count first.
    {"RateWithTrailingBytes", {101, 0, 0, 0x25, 0x80, 0, 0, 0, 0}, Kind::Answer, {1, 9600}, 0},
    {"RateTooShort", {101, 0, 0, 0x25}, Kind::Malformed, {}, 0},
    {"DataSize", {102, 8}, Kind::Answer, {cpo::kSetDataSize, 8}, 0},
    {"DataSizeWithoutValue", {102}, Kind::Malformed, {}, 0},
    {"Parity", {103, cpo::kParityMark}, Kind::Answer, {cpo::kSetParity, cpo::kParityMark}, 0},
    {"StopSize", {104, cpo::kStopTwo}, Kind::Answer, {cpo::kSetStopSize, cpo::kStopTwo}, 0},
    {"Control", {105, cpo::kDtrOn}, Kind::Answer, {cpo::kSetControl, cpo::kDtrOn}, 0},
    {"ControlValueUndefined", {105, 20}, Kind::Malformed, {}, 0},
    {"LineStateMask", {110, 0x1E}, Kind::Answer, {cpo::kSetLineStateMask, 0x1E}, 0},
    {"ModemStateMask", {111, 0xFF}, Kind::Answer, {cpo::kSetModemStateMask, 0xFF}, 0},
    {"Purge", {112, cpo::kPurgeReceive}, Kind::Answer, {cpo::kPurgeData, cpo::kPurgeReceive}, 0},
    {"LineStateNotice", {106, 0x16}, Kind::LineState, {}, 0x16},
    {"ModemStateNotice", {107, 0xB1}, Kind::ModemState, {}, 0xB1},
    {"NoticeWithoutState", {107}, Kind::Malformed, {}, 0},
    {"Suspend", {108}, Kind::FlowSuspend, {}, 0},
    {"Resume", {109}, Kind::FlowResume, {}, 0},
    {"Signature", {100, 'p', 'o', 'r', 't'}, Kind::Other, {}, 0},
    {"OneOfOurCodes", {1, 0, 0, 0x25, 0x80}, Kind::Other, {}, 0},
    {"UndefinedServerCode", {113, 1}, Kind::Malformed, {}, 0},
    {"HighestByte", {0xFF, 1}, Kind::Malformed, {}, 0},
    {"Empty", {}, Kind::Malformed, {}, 0},
};

class ComPortMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(ComPortMessageTest, Decodes) {
  const MessageCase& c = GetParam();
  const ComPortMessage message = DecodeComPortMessage(c.payload);
  EXPECT_EQ(message.kind, c.kind);
  if (c.kind == Kind::Answer) {
    EXPECT_EQ(message.answer, c.answer);
  }
  if (c.kind == Kind::LineState || c.kind == Kind::ModemState) {
    EXPECT_EQ(message.state, c.state);
  }
}

INSTANTIATE_TEST_SUITE_P(Messages, ComPortMessageTest, testing::ValuesIn(kMessages),
                         [](const testing::TestParamInfo<MessageCase>& param) {
                           return param.param.name;
                         });

// SET-CONTROL's values, each in its setting, and which of them only ask.
TEST(ComPortSettingTest, ControlValuesFallIntoTheirSettings) {
  using S = ComPortSetting;
  const std::pair<std::uint8_t, S> groups[] = {
      {0, S::Flow},         {1, S::Flow},         {2, S::Flow},         {3, S::Flow},
      {4, S::Break},        {5, S::Break},        {6, S::Break},        {7, S::Dtr},
      {8, S::Dtr},          {9, S::Dtr},          {10, S::Rts},         {11, S::Rts},
      {12, S::Rts},         {13, S::InboundFlow}, {14, S::InboundFlow}, {15, S::InboundFlow},
      {16, S::InboundFlow}, {17, S::Flow},        {18, S::InboundFlow}, {19, S::Flow},
  };
  for (const auto& [value, setting] : groups) {
    EXPECT_EQ(SettingOf({cpo::kSetControl, value}), setting) << "value " << int(value);
    const bool asks = value == 0 || value == 4 || value == 7 || value == 10 || value == 13;
    EXPECT_EQ(AsksOnly({cpo::kSetControl, value}), asks) << "value " << int(value);
  }
  EXPECT_EQ(SettingOf({cpo::kSetControl, 20}), std::nullopt);
  EXPECT_EQ(SettingOf({cpo::kSetControl, 0x105}), std::nullopt);  // not cut to a byte
  EXPECT_EQ(SettingOf({cpo::kNotifyModemState, 0}), std::nullopt);
  EXPECT_EQ(SettingOf({cpo::kSignature, 0}), std::nullopt);
  EXPECT_TRUE(AsksOnly({cpo::kSetBaudRate, 0}));
  EXPECT_FALSE(AsksOnly({cpo::kSetBaudRate, 9600}));
  EXPECT_FALSE(AsksOnly({cpo::kPurgeData, 0}));
}

TEST(ComPortNoticeTest, LineStateBitsAsLineErrors) {
  const std::pair<std::uint8_t, std::uint32_t> cases[] = {
      {cpo::kLineOverrunError, kErrorOverrun},
      {cpo::kLineParityError, kErrorRxParity},
      {cpo::kLineFramingError, kErrorFrame},
      {cpo::kLineBreak, kErrorBreak},
      {0x1E, kErrorOverrun | kErrorRxParity | kErrorFrame | kErrorBreak},
      // Data ready, the transmit registers empty, a time-out: no line error.
      {cpo::kLineDataReady | cpo::kLineHoldingRegisterEmpty | cpo::kLineShiftRegisterEmpty |
           cpo::kLineTimeout,
       0},
  };
  for (const auto& [state, errors] : cases)
    EXPECT_EQ(LineErrorsOf(state), errors) << "state " << int(state);
}

TEST(ComPortNoticeTest, ModemStateBitsAsLinesAndChanges) {
  struct Case {
    std::uint8_t state;
    ModemState modem;
    std::uint32_t events;
  };
  const Case cases[] = {
      {cpo::kModemCts, {kModemCts, 0}, 0},
      {cpo::kModemDsr, {kModemDsr, 0}, 0},
      {cpo::kModemRi, {kModemRing, 0}, 0},
      {cpo::kModemDcd, {kModemRlsd, 0}, 0},
      {cpo::kModemCtsDelta, {0, kModemCts}, 0},
      {cpo::kModemDsrDelta, {0, kModemDsr}, 0},
      {cpo::kModemRiTrailingEdge, {0, kModemRing}, kEventRing},
      {cpo::kModemDcd | cpo::kModemDcdDelta, {kModemRlsd, kModemRlsd}, kEventRlsd},
      {0xFF,
       {kModemCts | kModemDsr | kModemRing | kModemRlsd,
        kModemCts | kModemDsr | kModemRing | kModemRlsd},
       kEventRlsd | kEventRing},
      {0, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    const ModemState modem = ModemStateOf(c.state);
    EXPECT_EQ(modem, c.modem) << "state " << int(c.state);
    EXPECT_EQ(LineEventsOf(modem), c.events) << "state " << int(c.state);
  }
}

}  // namespace
}  // namespace platform
