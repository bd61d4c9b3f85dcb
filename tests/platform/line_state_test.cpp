// The line state (Windows' DCB) in Linux terminal settings, and back.
#include "platform/posix/line_state.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform::posix {
namespace {

// Checks how a LineState becomes Linux terminal settings and how it is read back, along with the
// helpers for accepted rates, modem lines and input filtering. State builds the input and Cooked
// the settings that ToTermios has to overwrite, so flags left over from a cooked terminal show up
// as failures. One table holds states that must convert, another those that must be refused
// without touching the settings. The read-back tests pass FromTermios a remembered LineState,
// which it updates from the settings while keeping what those cannot express.
constexpr std::uint32_t Dtr(std::uint32_t control) {
  return control << dcb::kDtrControlShift;
}
// The value goes in unmasked and must fit the control field; the tests use 0 for off, 1 for on, 2
// for handshake and 3 for toggle.
constexpr std::uint32_t Rts(std::uint32_t control) {
  return control << dcb::kRtsControlShift;
}

// Nothing is validated here, so the refused cases can be built with it too. With the default flags
// both the DTR and the RTS control are 0.
LineState State(std::uint32_t baud, std::uint8_t byteSize, std::uint8_t parity,
                std::uint8_t stopBits, std::uint32_t flags = dcb::kBinary) {
  LineState state;
  state.baudRate = baud;
  state.byteSize = byteSize;
  state.parity = parity;
  state.stopBits = stopBits;
  state.flags = flags;
  return state;
}

// Settings as a freshly opened terminal has them: cooked, echoing, B38400.
termios2 Cooked() {
  termios2 settings{};
  // ICRNL and BRKINT are on so that the raw-mode checks prove ToTermios clears them, and IXON so
  // that a state without XON/XOFF has something to turn off.
  settings.c_iflag = ICRNL | IXON | IMAXBEL | IUTF8 | BRKINT;
  settings.c_oflag = OPOST | ONLCR;
  settings.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
  // CLOCAL is left out, so finding it later proves that ToTermios set it. The rate is the coded
  // B38400, which has to give way to BOTHER.
  settings.c_cflag = B38400 | CS8 | CREAD | HUPCL;
  settings.c_cc[VMIN] = 1;
  settings.c_ispeed = settings.c_ospeed = 38400;
  return settings;
}

struct FramingCase {
  std::string name;
  LineState state;
  tcflag_t cflagOn;   // must be set
  tcflag_t cflagOff;  // must be clear
  tcflag_t iflagOn;
  // A zero mask in any of these four fields checks nothing, which suits rows that care about only
  // a few flags.
  tcflag_t iflagOff;
};

class ToTermiosTest : public testing::TestWithParam<FramingCase> {};

TEST_P(ToTermiosTest, SetsTheFlagsAndStaysRaw) {
  const FramingCase& c = GetParam();
  termios2 settings = Cooked();
  ASSERT_EQ(ToTermios(c.state, settings), 0);
  // Comparing with the mask itself demands every bit in it; a mere nonzero test would pass PARENB
  // | PARODD with just one of them set.
  EXPECT_EQ(settings.c_cflag & c.cflagOn, c.cflagOn);
  EXPECT_EQ(settings.c_cflag & c.cflagOff, 0u);
  EXPECT_EQ(settings.c_iflag & c.iflagOn, c.iflagOn);
  EXPECT_EQ(settings.c_iflag & c.iflagOff, 0u);
  // Raw, whatever the state: bytes pass unchanged; a read takes what there is (one byte at
  // least, so that with O_NONBLOCK nothing to read is EAGAIN and 0 is a hang-up).
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(settings.c_oflag & OPOST, 0u);
  // ISTRIP would cut the eighth bit off each byte, and IGNPAR would silently discard bytes with
  // parity errors instead of letting them be marked.
  EXPECT_EQ(settings.c_iflag & (ICRNL | BRKINT | ISTRIP | IGNPAR), 0u);
  // CREAD turns the receiver on, CLOCAL keeps a missing carrier from blocking or hanging up the
  // port, and HUPCL drops the modem lines at the last close.
  EXPECT_EQ(settings.c_cflag & (CREAD | CLOCAL | HUPCL), CREAD | CLOCAL | HUPCL);
  EXPECT_EQ(settings.c_cc[VMIN], 1);
  EXPECT_EQ(settings.c_cc[VTIME], 0);
  // Any rate, both ways.
  EXPECT_EQ(settings.c_cflag & (CBAUD | CIBAUD), static_cast<tcflag_t>(BOTHER));
  // With BOTHER the kernel takes the numeric rates from these fields, so 10416 or 250000 work
  // although they have no B constant.
  EXPECT_EQ(settings.c_ospeed, c.state.baudRate);
  EXPECT_EQ(settings.c_ispeed, c.state.baudRate);
}

// Parity generation and parity checking are separate: Odd7 gets PARENB from its parity type alone,
// while INPCK | PARMRK need dcb::kParity. Mark and space both use CMSPAR and differ in PARODD. CTS
// flow and RTS handshake each set CRTSCTS on their own, as Linux has one flag for both directions,
// whereas XON/XOFF splits into IXON for output and IXOFF for input.
INSTANTIATE_TEST_SUITE_P(
    Framing, ToTermiosTest,
    testing::Values(
        FramingCase{"Plain8N1", State(9600, 8, dcb::kNoParity, dcb::kOneStopBit), CS8,
                    PARENB | CSTOPB | CRTSCTS | CMSPAR, 0, INPCK | PARMRK | IXON | IXOFF},
        FramingCase{"Odd7", State(250000, 7, dcb::kOddParity, dcb::kOneStopBit),
                    CS7 | PARENB | PARODD, CMSPAR | CSTOPB, 0, 0},
        FramingCase{"Even6TwoStop", State(10416, 6, dcb::kEvenParity, dcb::kTwoStopBits),
                    CS6 | PARENB | CSTOPB, PARODD | CMSPAR, 0, 0},
        FramingCase{"Mark", State(56000, 8, dcb::kMarkParity, dcb::kOneStopBit),
                    PARENB | CMSPAR | PARODD, 0, 0, 0},
        FramingCase{"Space", State(56000, 8, dcb::kSpaceParity, dcb::kOneStopBit), PARENB | CMSPAR,
                    PARODD, 0, 0},
        FramingCase{"FiveWithOneAndAHalf", State(110, 5, dcb::kNoParity, dcb::kOne5StopBits),
                    CS5 | CSTOPB, PARENB, 0, 0},
        FramingCase{"ParityCheckMarksErrors",
                    State(9600, 8, dcb::kEvenParity, dcb::kOneStopBit, dcb::kBinary | dcb::kParity),
                    PARENB, 0, INPCK | PARMRK, IGNPAR},
        FramingCase{"CtsFlow", State(9600, 8, 0, 0, dcb::kBinary | dcb::kOutxCtsFlow), CRTSCTS, 0,
                    0, 0},
        FramingCase{"RtsHandshake", State(9600, 8, 0, 0, dcb::kBinary | Rts(2)), CRTSCTS, 0, 0, 0},
        FramingCase{"XonXoffBothWays", State(9600, 8, 0, 0, dcb::kBinary | dcb::kOutX | dcb::kInX),
                    0, CRTSCTS, IXON | IXOFF, 0},
        FramingCase{"XonXoffOutputOnly", State(9600, 8, 0, 0, dcb::kBinary | dcb::kOutX), 0, 0,
                    IXON, IXOFF}),
    [](const testing::TestParamInfo<FramingCase>& param) { return param.param.name; });

struct RefusedCase {
  std::string name;
  LineState state;
};

class RefusedStateTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedStateTest, FailsAndLeavesTheSettingsAlone) {
  termios2 settings = Cooked();
  const termios2 before = settings;
  EXPECT_EQ(ToTermios(GetParam().state, settings), EINVAL);
  // Comparing all the bytes catches a partial write, so ToTermios must not have changed any field
  // by the time it refuses a state.
  EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0);
}

// The stop bits depend on the byte size: one and a half go only with five data bits, and two are
// refused with five. Both share CSTOPB in the settings, so the size alone tells them apart when
// read back.
INSTANTIATE_TEST_SUITE_P(
    Refused, RefusedStateTest,
    testing::Values(RefusedCase{"OneAndAHalfWithSix", State(9600, 6, 0, dcb::kOne5StopBits)},
                    RefusedCase{"OneAndAHalfWithEight", State(9600, 8, 0, dcb::kOne5StopBits)},
                    RefusedCase{"TwoWithFive", State(9600, 5, 0, dcb::kTwoStopBits)},
                    RefusedCase{"FourDataBits", State(9600, 4, 0, 0)},
                    RefusedCase{"NineDataBits", State(9600, 9, 0, 0)},
                    RefusedCase{"UnknownParity", State(9600, 8, 5, 0)},
                    RefusedCase{"UnknownStopBits", State(9600, 8, 0, 3)},
                    RefusedCase{"ZeroBaud", State(0, 8, 0, 0)}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return param.param.name; });

TEST(FromTermiosTest, ReadsBackWhatWasWritten) {
  const LineState states[] = {
      State(9600, 8, dcb::kNoParity, dcb::kOneStopBit),
      State(250000, 7, dcb::kOddParity, dcb::kTwoStopBits, dcb::kBinary | dcb::kParity),
      State(10416, 6, dcb::kEvenParity, dcb::kOneStopBit, dcb::kBinary | dcb::kOutX | dcb::kInX),
      State(56000, 8, dcb::kMarkParity, dcb::kOneStopBit,
            dcb::kBinary | dcb::kOutxCtsFlow | Rts(1)),
      State(300, 8, dcb::kSpaceParity, dcb::kOneStopBit, dcb::kBinary | Rts(2)),
      State(110, 5, dcb::kNoParity, dcb::kOne5StopBits, dcb::kBinary | Dtr(1) | Rts(3)),
  };
  for (LineState written : states) {
    // These differ from the customary 0x11 and 0x13, so a default slipped in on the way would be
    // noticed.
    written.xonChar = 0x01;
    written.xoffChar = 0x02;
    termios2 settings = Cooked();
    ASSERT_EQ(ToTermios(written, settings), 0);
    // Terminal settings cannot hold everything: CTS flow with Rts(1) and no CTS flow with Rts(2)
    // both end up as CRTSCTS, and the DTR control has no flag at all. FromTermios needs the
    // earlier state to tell such cases apart.
    LineState read = written;  // the remembered values
    FromTermios(settings, read);
    EXPECT_EQ(read.baudRate, written.baudRate);
    EXPECT_EQ(read.byteSize, written.byteSize);
    EXPECT_EQ(read.parity, written.parity);
    EXPECT_EQ(read.stopBits, written.stopBits);
    EXPECT_EQ(read.flags, written.flags);
    EXPECT_EQ(read.xonChar, 0x01);
    EXPECT_EQ(read.xoffChar, 0x02);
  }
}

TEST(FromTermiosTest, DeviceTruthWinsOverRememberedFlags) {
  LineState remembered = State(9600, 8, 0, 0, dcb::kBinary | dcb::kParity | dcb::kOutX | Rts(2));
  termios2 settings = Cooked();
  settings.c_iflag = 0;  // somebody turned parity checking and XON/XOFF off
  // The size field must be cleared before CS7 goes in: CS8 has both size bits set, so CS8 | CS7
  // would still be CS8.
  settings.c_cflag &= ~(CRTSCTS | CSIZE);
  settings.c_cflag |= CS7 | PARENB;
  FromTermios(settings, remembered);
  EXPECT_EQ(remembered.flags & (dcb::kParity | dcb::kOutX | dcb::kOutxCtsFlow), 0u);
  // The remembered handshake, Rts(2), cannot stand without CRTSCTS and falls back to plain
  // enabled.
  EXPECT_EQ(remembered.flags & dcb::kRtsControlMask, Rts(1));
  EXPECT_EQ(remembered.byteSize, 7);
  // PARENB without PARODD reads as even parity, even though the kParity checking flag has just
  // been found off.
  EXPECT_EQ(remembered.parity, dcb::kEvenParity);
  EXPECT_EQ(remembered.baudRate, 38400u);

  LineState none = State(9600, 8, 0, 0);
  settings.c_cflag |= CRTSCTS;  // and somebody turned hardware flow on
  FromTermios(settings, none);
  // With no flow control remembered to choose between the two directions, CRTSCTS is read as both.
  EXPECT_NE(none.flags & dcb::kOutxCtsFlow, 0u);
  EXPECT_EQ(none.flags & dcb::kRtsControlMask, Rts(2));
}

// The first argument is the rate asked for, the second the one the device reports. The tolerance
// is taken from the rate asked for and includes its limits: 3% of 100000 is 3000, so 97000 and
// 103000 pass and one baud further fails.
TEST(RateTakenTest, AllowsThreePercent) {
  EXPECT_TRUE(RateTaken(250000, 250000));
  EXPECT_TRUE(RateTaken(10416, 10417));
  EXPECT_TRUE(RateTaken(100000, 103000));
  EXPECT_TRUE(RateTaken(100000, 97000));
  EXPECT_FALSE(RateTaken(100000, 103001));
  EXPECT_FALSE(RateTaken(100000, 96999));
  EXPECT_FALSE(RateTaken(250000, 115200));  // a UART clamped to its top rate
  EXPECT_FALSE(RateTaken(9600, 0));
  // Three times this value no longer fits in 32 bits, so the tolerance arithmetic has to be wider
  // than the rates.
  EXPECT_TRUE(RateTaken(0xFFFFFFFFu, 0xFFFFFFFFu));
}

TEST(ModemLinesForTest, EnableRaisesDisableDropsOthersLeaveAlone) {
  struct Case {
    std::uint32_t flags;
    // The lines to raise come first, those to drop second; a line in neither mask keeps its level.
    ModemLineChange change;
  };
  const Case cases[] = {
      {Dtr(0) | Rts(0), {0, TIOCM_DTR | TIOCM_RTS}},
      {Dtr(1) | Rts(1), {TIOCM_DTR | TIOCM_RTS, 0}},
      {Dtr(1) | Rts(0), {TIOCM_DTR, TIOCM_RTS}},
      {Dtr(2) | Rts(2), {0, 0}},          // handshakes: the driver's (RTS) or nobody's (DTR)
      {Dtr(0) | Rts(3), {0, TIOCM_DTR}},  // toggle: no counterpart
  };
  for (const Case& c : cases) {
    // Each line is decided by its own control field, so Dtr(1) | Rts(0) raises one and drops the
    // other in a single change.
    EXPECT_EQ(ModemLinesFor(State(9600, 8, 0, 0, dcb::kBinary | c.flags)), c.change)
        << "flags " << c.flags;
  }
}

TEST(InputFilterForTest, FollowsNullAndErrorCharFlags) {
  LineState state = State(9600, 8, 0, 0, dcb::kBinary | dcb::kNull);
  state.errorChar = '?';
  // The error character is copied even when no replacement is active, so '?' is expected in all
  // three results.
  EXPECT_EQ(InputFilterFor(state), (InputFilterSettings{true, false, false, '?'}));
  state.flags = dcb::kBinary | dcb::kParity | dcb::kErrorChar;
  // Parity checking sets PARMRK, with which the terminal puts 0xFF 0x00 before a bad byte;
  // replacement depends on those marks.
  EXPECT_EQ(InputFilterFor(state), (InputFilterSettings{false, true, true, '?'}));
  // Without parity checking nothing is marked, so there is nothing to replace.
  state.flags = dcb::kBinary | dcb::kErrorChar;
  EXPECT_EQ(InputFilterFor(state), (InputFilterSettings{false, false, false, '?'}));
}

}  // namespace
}  // namespace platform::posix
