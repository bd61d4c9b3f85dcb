// LineState and DCB are the same record: field for field, and the flag word bit for bit.
#include "platform/win32/line_state_dcb.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace platform {
namespace {

// The DCB's bit fields as one 32-bit word, as the system lays them out after BaudRate.
std::uint32_t FlagWordOf(const DCB& dcb) {
  // Bit fields have no address and offsetof does not accept them, so the word is located from
  // BaudRate: 4 bytes of DCBlength and 4 of BaudRate put it at offset 8.
  std::uint32_t word = 0;
  std::memcpy(&word, reinterpret_cast<const char*>(&dcb) + offsetof(DCB, BaudRate) + sizeof(DWORD),
              sizeof word);
  return word;
}

// The inverse of FlagWordOf; every other field stays zero.
DCB DcbWithFlagWord(std::uint32_t word) {
  DCB dcb{};
  std::memcpy(reinterpret_cast<char*>(&dcb) + offsetof(DCB, BaudRate) + sizeof(DWORD), &word,
              sizeof word);
  return dcb;
}

class FlagWordTest : public ::testing::TestWithParam<std::uint32_t> {};

// Checks each direction against the raw word on its own, so a wrong mapping in ToDcb cannot be
// hidden by the same mistake in FromDcb.
TEST_P(FlagWordTest, PassesBitForBitBothWays) {
  LineState state;
  state.flags = GetParam();
  EXPECT_EQ(FlagWordOf(win32::ToDcb(state)), GetParam());
  EXPECT_EQ(win32::FromDcb(DcbWithFlagWord(GetParam())).flags, GetParam());
}

// The named fields fill the low 15 bits, 0x00007FFF, and fDummy2 the upper 17, 0xFFFF8000. Both
// halves are tried apart, so unused bits must survive as well.
INSTANTIATE_TEST_SUITE_P(Words, FlagWordTest,
                         ::testing::Values(0u, 1u, 0xFFFFFFFFu, 0x12345678u, 0xA5A5A5A5u,
                                           0x00007FFFu, 0xFFFF8000u, 1u << 31));

// Each named flag lands in the DCB field of the same name, and nowhere else.
struct NamedFlag {
  const char* name;
  std::uint32_t flags;
  // A plain function pointer is enough, since the lambdas below capture nothing.
  bool (*isOnlyThisField)(const DCB&);
};

// GoogleTest finds this by argument-dependent lookup and prints the flag's name when a case fails.
void PrintTo(const NamedFlag& flag, std::ostream* os) {
  *os << flag.name;
}

class NamedFlagTest : public ::testing::TestWithParam<NamedFlag> {};

TEST_P(NamedFlagTest, LandsInItsOwnField) {
  LineState state;
  state.flags = GetParam().flags;
  const DCB dcb = win32::ToDcb(state);
  EXPECT_TRUE(GetParam().isOnlyThisField(dcb));
  EXPECT_EQ(win32::FromDcb(dcb).flags, GetParam().flags);
}

// Counts the fields that are not zero. The two-bit controls and fDummy2 are compared with 0 so
// each adds at most 1: DTR handshake holds the value 2 but counts once. Including fDummy2 exposes
// a bit that strays into the unused part.
int SetFields(const DCB& d) {
  return d.fBinary + d.fParity + d.fOutxCtsFlow + d.fOutxDsrFlow + (d.fDtrControl != 0) +
         d.fDsrSensitivity + d.fTXContinueOnXoff + d.fOutX + d.fInX + d.fErrorChar + d.fNull +
         (d.fRtsControl != 0) + d.fAbortOnError + (d.fDummy2 != 0);
}

// Each check wants its own field set and a count of 1, so a flag that lands in the wrong field or
// in two fields fails. The two-bit controls are compared with the system's constant: 2 shifted to
// the DTR position must read as DTR_CONTROL_HANDSHAKE.
INSTANTIATE_TEST_SUITE_P(
    Flags, NamedFlagTest,
    ::testing::Values(
        NamedFlag{"Binary", dcb::kBinary,
                  [](const DCB& d) { return d.fBinary && SetFields(d) == 1; }},
        NamedFlag{"Parity", dcb::kParity,
                  [](const DCB& d) { return d.fParity && SetFields(d) == 1; }},
        NamedFlag{"OutxCtsFlow", dcb::kOutxCtsFlow,
                  [](const DCB& d) { return d.fOutxCtsFlow && SetFields(d) == 1; }},
        NamedFlag{"OutxDsrFlow", dcb::kOutxDsrFlow,
                  [](const DCB& d) { return d.fOutxDsrFlow && SetFields(d) == 1; }},
        NamedFlag{
            "DtrEnable", 1u << dcb::kDtrControlShift,
            [](const DCB& d) { return d.fDtrControl == DTR_CONTROL_ENABLE && SetFields(d) == 1; }},
        NamedFlag{"DtrHandshake", 2u << dcb::kDtrControlShift,
                  [](const DCB& d) {
                    return d.fDtrControl == DTR_CONTROL_HANDSHAKE && SetFields(d) == 1;
                  }},
        NamedFlag{"DsrSensitivity", dcb::kDsrSensitivity,
                  [](const DCB& d) { return d.fDsrSensitivity && SetFields(d) == 1; }},
        NamedFlag{"TxContinueOnXoff", dcb::kTxContinueOnXoff,
                  [](const DCB& d) { return d.fTXContinueOnXoff && SetFields(d) == 1; }},
        NamedFlag{"OutX", dcb::kOutX, [](const DCB& d) { return d.fOutX && SetFields(d) == 1; }},
        NamedFlag{"InX", dcb::kInX, [](const DCB& d) { return d.fInX && SetFields(d) == 1; }},
        NamedFlag{"ErrorChar", dcb::kErrorChar,
                  [](const DCB& d) { return d.fErrorChar && SetFields(d) == 1; }},
        NamedFlag{"Null", dcb::kNull, [](const DCB& d) { return d.fNull && SetFields(d) == 1; }},
        NamedFlag{
            "RtsEnable", 1u << dcb::kRtsControlShift,
            [](const DCB& d) { return d.fRtsControl == RTS_CONTROL_ENABLE && SetFields(d) == 1; }},
        NamedFlag{"RtsHandshake", 2u << dcb::kRtsControlShift,
                  [](const DCB& d) {
                    return d.fRtsControl == RTS_CONTROL_HANDSHAKE && SetFields(d) == 1;
                  }},
        NamedFlag{
            "RtsToggle", 3u << dcb::kRtsControlShift,
            [](const DCB& d) { return d.fRtsControl == RTS_CONTROL_TOGGLE && SetFields(d) == 1; }},
        NamedFlag{"AbortOnError", dcb::kAbortOnError,
                  [](const DCB& d) { return d.fAbortOnError && SetFields(d) == 1; }}));

// Fields that could be confused get different values, such as 500 and 501 for the limits and 0x11
// and 0x13 for XON and XOFF, so a swapped pair is noticed.
TEST(LineStateDcbTest, EveryOtherFieldCarriesOver) {
  LineState state;
  // Set explicitly, and expected to pass through as given.
  state.length = 28;
  state.baudRate = 10416;
  state.flags = dcb::kBinary | dcb::kTxContinueOnXoff;
  state.reserved = 0x1234;
  state.xonLimit = 500;
  state.xoffLimit = 501;
  state.byteSize = 7;
  state.parity = dcb::kMarkParity;
  state.stopBits = dcb::kOne5StopBits;
  state.xonChar = 0x11;
  state.xoffChar = 0x13;
  state.errorChar = '?';
  state.eofChar = 0x1A;
  state.evtChar = '\n';
  state.reserved1 = 0xBEEF;

  const DCB dcb = win32::ToDcb(state);
  EXPECT_EQ(dcb.DCBlength, 28u);
  EXPECT_EQ(dcb.BaudRate, 10416u);
  EXPECT_EQ(dcb.wReserved, 0x1234);
  EXPECT_EQ(dcb.XonLim, 500);
  EXPECT_EQ(dcb.XoffLim, 501);
  EXPECT_EQ(dcb.ByteSize, 7);
  // Compared with the Windows constants, which ties the dcb:: values to the system's numbering.
  EXPECT_EQ(dcb.Parity, MARKPARITY);
  EXPECT_EQ(dcb.StopBits, ONE5STOPBITS);
  EXPECT_EQ(dcb.XonChar, 0x11);
  EXPECT_EQ(dcb.XoffChar, 0x13);
  EXPECT_EQ(dcb.ErrorChar, '?');
  EXPECT_EQ(dcb.EofChar, 0x1A);
  EXPECT_EQ(dcb.EvtChar, '\n');
  EXPECT_EQ(dcb.wReserved1, 0xBEEF);

  // The round trip alone would miss two fields swapped alike in both directions; the literal
  // checks above catch that.
  const LineState back = win32::FromDcb(dcb);
  EXPECT_EQ(back.length, state.length);
  EXPECT_EQ(back.baudRate, state.baudRate);
  EXPECT_EQ(back.flags, state.flags);
  EXPECT_EQ(back.reserved, state.reserved);
  EXPECT_EQ(back.xonLimit, state.xonLimit);
  EXPECT_EQ(back.xoffLimit, state.xoffLimit);
  EXPECT_EQ(back.byteSize, state.byteSize);
  EXPECT_EQ(back.parity, state.parity);
  EXPECT_EQ(back.stopBits, state.stopBits);
  EXPECT_EQ(back.xonChar, state.xonChar);
  EXPECT_EQ(back.xoffChar, state.xoffChar);
  EXPECT_EQ(back.errorChar, state.errorChar);
  EXPECT_EQ(back.eofChar, state.eofChar);
  EXPECT_EQ(back.evtChar, state.evtChar);
  EXPECT_EQ(back.reserved1, state.reserved1);
}

// Windows expects DCBlength to hold the structure's size, so a default LineState must come out
// with it filled in without the caller setting length.
TEST(LineStateDcbTest, StateMadeFromScratchGetsTheSystemsLength) {
  EXPECT_EQ(win32::ToDcb(LineState{}).DCBlength, sizeof(DCB));
}

}  // namespace
}  // namespace platform
