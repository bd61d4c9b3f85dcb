// The Telnet stream of a network serial port: what the server sends decodes the same whole and
// split at any byte, broken or over-long subnegotiations are dropped and counted with what
// follows them intact, and every byte value survives our encoding and the decoding.
#include "platform/telnet_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/telnet_recorder.h"

namespace platform {
namespace {

using namespace telnet;
using Event = TelnetEvent;

// The result of one decoding run. events is compared with the expected list as a whole, so order
// counts too; dropped is the decoder's own running count and empties the recorder's, which the
// stream tests expect to stay 0 however the input is cut.
struct Decoded {
  std::vector<Event> events;
  std::uint64_t dropped = 0;
  int empties = 0;
};

// Decodes the stream cut at the given offsets (ascending, each within the stream).
Decoded DecodeCut(const Bytes& stream, std::initializer_list<std::size_t> cuts) {
  // One decoder takes all the pieces, so a command or subnegotiation split by a cut has to be
  // carried over from one Feed to the next. A new one for each call starts the drop count at zero.
  TelnetDecoder decoder;
  TelnetRecorder recorder;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    // Descending offsets would make cut - from wrap round, as both are unsigned. Equal ones are
    // fine and feed an empty piece: cuts {2, 2} of a 5-byte stream give pieces of 2, 0 and 3
    // bytes.
    decoder.Feed(std::span(stream).subspan(from, cut - from), recorder);
    from = cut;
  }
  decoder.Feed(std::span(stream).subspan(from), recorder);
  return {recorder.events, decoder.DroppedSubnegotiations(), recorder.empties};
}

// A row of the table below: the bytes fed in and what must come out. dropped comes last and
// defaults to 0, so rows that lose nothing leave it out.
struct StreamCase {
  std::string name;
  Bytes stream;
  std::vector<Event> events;
  std::uint64_t dropped = 0;
};

// One payload at the limit of 64 bytes and one a byte past it; the option byte is not counted. The
// filler is not 0xFF, so it needs no doubling. Both must stay above kStreams, which copies them
// while it is being initialized.
const Bytes kPayload64(64, 0x5A);
const Bytes kPayload65(65, 0x5A);

// Data on both sides of something that yields no event is expected as one Data event, as in "aok".
// The payload limit applies after undoubling: 64 bytes and one IAC IAC pair make 65, so that row
// is dropped. A subnegotiation broken by a command counts as one drop, and the command still takes
// effect: WILL is reported, and a new SB opens the next subnegotiation.
const StreamCase kStreams[] = {
    {"PlainData", Text("hello"), {Event::Data(Text("hello"))}},
    {"DoubledIacIsOneDataByte",
     Join({Text("a"), {kIac, kIac}, Text("b")}),
     {Event::Data({'a', 0xFF, 'b'})}},
    {"RunOfDoubledIacs", {kIac, kIac, kIac, kIac, kIac, kIac}, {Event::Data({0xFF, 0xFF, 0xFF})}},
    {"CarriageReturnsAsTheyAre", {'\r', 0, '\r', '\n'}, {Event::Data({'\r', 0, '\r', '\n'})}},
    {"EachVerb",
     {kIac, kWill, 1, kIac, kWont, 2, kIac, kDo, 3, kIac, kDont, kIac},
     {Event::Negotiation(TelnetVerb::Will, 1), Event::Negotiation(TelnetVerb::Wont, 2),
      Event::Negotiation(TelnetVerb::Do, 3), Event::Negotiation(TelnetVerb::Dont, kIac)}},
    {"NegotiationBetweenData",
     Join({Text("ab"), {kIac, kDo, kBinary}, Text("cd")}),
     {Event::Data(Text("ab")), Event::Negotiation(TelnetVerb::Do, kBinary),
      Event::Data(Text("cd"))}},
    {"OtherCommandsConsumed",
     Join({Text("a"), {kIac, kNop, kIac, 249 /*GA*/, kIac, 242 /*DM*/, kIac, kSe}, Text("b")}),
     {Event::Data(Text("ab"))}},
    {"IacBeforeANonCommandByteConsumed",
     Join({Text("a"), {kIac, 'x'}, Text("b")}),
     {Event::Data(Text("ab"))}},
    {"Subnegotiation",
     Join({Text("a"), {kIac, kSb, kComPortOption, 101, 0, 0, 0x25, 0x80, kIac, kSe}, Text("b")}),
     {Event::Data(Text("a")), Event::Sub(kComPortOption, {101, 0, 0, 0x25, 0x80}),
      Event::Data(Text("b"))}},
    {"SubnegotiationUndoublesIac",
     {kIac, kSb, kComPortOption, 110, kIac, kIac, kIac, kSe},
     {Event::Sub(kComPortOption, {110, 0xFF})}},
    {"SubnegotiationOfOption255", {kIac, kSb, kIac, kIac, 7, kIac, kSe}, {Event::Sub(0xFF, {7})}},
    {"SubnegotiationWithOnlyItsOption", {kIac, kSb, 44, kIac, kSe}, {Event::Sub(44, {})}},
    {"SubnegotiationAtTheBound",
     Join({{kIac, kSb, kComPortOption}, kPayload64, {kIac, kSe}}),
     {Event::Sub(kComPortOption, kPayload64)}},
    {"OverLongSubnegotiationDropped",
     Join({Text("a"), {kIac, kSb, kComPortOption}, kPayload65, {kIac, kSe}, Text("ok")}),
     {Event::Data(Text("aok"))},
     1},
    {"OverLongByADoubledIacDropped",
     Join({{kIac, kSb, kComPortOption}, kPayload64, {kIac, kIac, kIac, kSe}, Text("ok")}),
     {Event::Data(Text("ok"))},
     1},
    {"EmptySubnegotiationDropped", {kIac, kSb, kIac, kSe, 'o', 'k'}, {Event::Data(Text("ok"))}, 1},
    {"BrokenSubnegotiationEndsAtTheCommand",
     Join({{kIac, kSb, kComPortOption, 101, 0, kIac, kWill, kSuppressGoAhead}, Text("ok")}),
     {Event::Negotiation(TelnetVerb::Will, kSuppressGoAhead), Event::Data(Text("ok"))},
     1},
    {"BrokenSubnegotiationByNop",
     Join({{kIac, kSb, kComPortOption, 1, kIac, kNop}, Text("ok")}),
     {Event::Data(Text("ok"))},
     1},
    {"SubnegotiationRestartedInsideOne",
     {kIac, kSb, kComPortOption, 1, kIac, kSb, kComPortOption, 106, 0x10, kIac, kSe},
     {Event::Sub(kComPortOption, {106, 0x10})},
     1},
    {"TwoSubnegotiationsInARow",
     {kIac, kSb, 44, 106, 2, kIac, kSe, kIac, kSb, 44, 107, 0x11, kIac, kSe},
     {Event::Sub(44, {106, 2}), Event::Sub(44, {107, 0x11})}},
    {"DroppedOnesDoNotSpoilTheNext",
     Join({{kIac, kSb, 44}, kPayload65, {kIac, kSe, kIac, kSb, 44, 107, 0x80, kIac, kSe}}),
     {Event::Sub(44, {107, 0x80})},
     1},
};

// Each row of kStreams runs through both tests below, so a new row is checked whole and split
// without further code.
class TelnetStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(TelnetStreamTest, DecodesWhole) {
  const StreamCase& c = GetParam();
  const Decoded whole = DecodeCut(c.stream, {});
  EXPECT_EQ(whole.events, c.events);
  EXPECT_EQ(whole.dropped, c.dropped);
  EXPECT_EQ(whole.empties, 0);
}

// Every cut into two and three pieces, and a byte at a time.
TEST_P(TelnetStreamTest, DecodesTheSameSplitAnywhere) {
  const StreamCase& c = GetParam();
  const std::size_t n = c.stream.size();
  // Both ends are included, so the first, middle or last piece may be empty. A stream of 5 bytes
  // gives 21 pairs of cuts. The checks are ASSERTs, to stop at the first bad cut rather than
  // report the same failure for hundreds of others.
  for (std::size_t i = 0; i <= n; ++i) {
    for (std::size_t j = i; j <= n; ++j) {
      const Decoded split = DecodeCut(c.stream, {i, j});
      ASSERT_EQ(split.events, c.events) << "cut at " << i << " and " << j;
      ASSERT_EQ(split.dropped, c.dropped) << "cut at " << i << " and " << j;
      ASSERT_EQ(split.empties, 0) << "cut at " << i << " and " << j;
    }
  }
  // Two cuts leave long pieces whole; here every state of the decoder has to outlast a Feed.
  TelnetDecoder decoder;
  TelnetRecorder recorder;
  for (const std::uint8_t byte : c.stream)
    decoder.Feed({&byte, 1}, recorder);
  EXPECT_EQ(recorder.events, c.events);
  EXPECT_EQ(decoder.DroppedSubnegotiations(), c.dropped);
}

INSTANTIATE_TEST_SUITE_P(Streams, TelnetStreamTest, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<StreamCase>& param) {
                           // The name becomes part of the test's name, so it has to be unique in
                           // the table and made of letters, digits and underscores only.
                           return param.param.name;
                         });

TEST(TelnetDecoderTest, CountsDropsAcrossFeeds) {
  TelnetDecoder decoder;
  TelnetRecorder recorder;
  // NOP inside a subnegotiation ends it, so each Feed here leaves the decoder back in plain data
  // and adds exactly one drop: broken, over-long, broken makes 3.
  const Bytes broken = {kIac, kSb, 44, 1, kIac, kNop};
  decoder.Feed(broken, recorder);
  decoder.Feed(Join({{kIac, kSb, 44}, kPayload65, {kIac, kSe}}), recorder);
  decoder.Feed(broken, recorder);
  EXPECT_EQ(decoder.DroppedSubnegotiations(), 3u);
  EXPECT_TRUE(recorder.events.empty());
}

// An over-long subnegotiation far past the bound, fed in pieces: the decoder keeps reading it
// without writing past its buffer (the sanitizer build would catch a write) and drops it once.
TEST(TelnetDecoderTest, VeryLongSubnegotiationDroppedOnce) {
  TelnetDecoder decoder;
  TelnetRecorder recorder;
  decoder.Feed(Bytes{kIac, kSb, 44}, recorder);
  const Bytes filler(1000, 0x41);
  // 100,000 payload bytes with no IAC among them, so the subnegotiation stays open until the IAC
  // SE below. Counting a drop per Feed would show as more than 1, and filler leaking out as data
  // would show in front of "after".
  for (int i = 0; i < 100; ++i)
    decoder.Feed(filler, recorder);
  decoder.Feed(Join({{kIac, kSe}, Text("after")}), recorder);
  EXPECT_EQ(decoder.DroppedSubnegotiations(), 1u);
  EXPECT_EQ(recorder.events, std::vector<Event>{Event::Data(Text("after"))});
}

Bytes EveryByteValue() {
  Bytes all;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int value = 0; value < 256; ++value)
    all.push_back(static_cast<std::uint8_t>(value));
  return all;
}

TEST(TelnetEncoderTest, DoublesOnlyIac) {
  Bytes out = Text("x");
  AppendTelnetData(EveryByteValue(), out);
  // 0xFF is the last of the 256 values, so doubling it just adds one more 0xFF at the end: 1 + 256
  // + 1 = 258 bytes. The leading "x" shows that the encoder appends and keeps what was there.
  Bytes expected = Join({Text("x"), EveryByteValue(), {0xFF}});
  EXPECT_EQ(out, expected);

  out.clear();
  AppendTelnetData(Bytes{0xFF, 0xFF, 0x00, 0xFF}, out);
  EXPECT_EQ(out, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF}));
}

TEST(TelnetEncoderTest, NegotiationAndSubnegotiation) {
  Bytes out;
  AppendTelnetNegotiation(TelnetVerb::Will, kComPortOption, out);
  AppendTelnetSubnegotiation(kComPortOption, Bytes{10, 0xFF, 0x00}, out);
  // The IACs that frame the subnegotiation stay single; only the 0xFF in the payload is doubled.
  EXPECT_EQ(out, (Bytes{kIac, kWill, 44, kIac, kSb, 44, 10, kIac, kIac, 0, kIac, kSe}));
}

// Every byte value, alone and all together, through the encoder and back, cut anywhere.
TEST(TelnetRoundTripTest, EveryByteValueSurvives) {
  for (int value = 0; value < 256; ++value) {
    Bytes encoded;
    // The 'z' shows that decoding is back in step after the value. For 255 the encoding is FF FF
    // 'z', and the cut at 1 falls between the two halves of the pair.
    AppendTelnetData(Bytes{static_cast<std::uint8_t>(value), 'z'}, encoded);
    for (std::size_t cut = 0; cut <= encoded.size(); ++cut) {
      const Decoded decoded = DecodeCut(encoded, {cut});
      ASSERT_EQ(decoded.events,
                std::vector<Event>{Event::Data({static_cast<std::uint8_t>(value), 'z'})})
          << "value " << value << " cut at " << cut;
    }
  }
  // Two rounds put 0xFF in the middle as well, with 0x00 right after it. The 512 bytes encode to
  // 514, one extra for each 0xFF.
  const Bytes all = Join({EveryByteValue(), EveryByteValue()});
  Bytes encoded;
  AppendTelnetData(all, encoded);
  for (std::size_t cut = 0; cut <= encoded.size(); ++cut) {
    const Decoded decoded = DecodeCut(encoded, {cut});
    ASSERT_EQ(decoded.events, std::vector<Event>{Event::Data(all)}) << "cut at " << cut;
    ASSERT_EQ(decoded.dropped, 0u);
  }
}

TEST(TelnetRoundTripTest, SubnegotiationPayloadOfEveryByteValue) {
  for (int value = 0; value < 256; ++value) {
    // The value is also used as the option, which needs doubling just as the payload does. For 255
    // that makes 10 bytes: IAC SB, six 0xFF for the option and two payload bytes, then IAC SE.
    const Bytes payload = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value)};
    Bytes encoded;
    AppendTelnetSubnegotiation(static_cast<std::uint8_t>(value), payload, encoded);
    for (std::size_t cut = 0; cut <= encoded.size(); ++cut) {
      const Decoded decoded = DecodeCut(encoded, {cut});
      ASSERT_EQ(decoded.events,
                std::vector<Event>{Event::Sub(static_cast<std::uint8_t>(value), payload)})
          << "value " << value << " cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace platform
