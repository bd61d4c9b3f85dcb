// Opening a serial device, setting it up, and its line state as the device itself holds it.
#include <asm/termbits.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "tests/platform/pty_device_fixture.h"

namespace platform {
namespace {

// The terminal settings of the slave as the kernel holds them, through a descriptor of our own.
termios2 DeviceSettings(const std::string& path) {
  // Starts zeroed because EXPECT only records a failure: if the open fails, fd is -1, the ioctl
  // fails too, and the caller gets zeros instead of stack garbage. ASSERT cannot be used in a
  // function that returns a value.
  termios2 settings{};
  // Has to succeed while device_ still has the port open. O_NOCTTY keeps the pseudo-terminal from
  // becoming the test process's controlling terminal, and O_NONBLOCK keeps the open from waiting
  // for a carrier.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(ioctl(fd, TCGETS2, &settings), 0);
  close(fd);
  return settings;
}

// The fixture's device_ already has the slave open, so this second open must give no device and
// carry EBUSY as the system's code.
TEST_F(PtyDeviceTest, SecondOpenIsRefusedAsBusy) {
  const OpenResult second = OpenSerialDevice(pty_.slavePath());
  EXPECT_EQ(second.device, nullptr);
  EXPECT_EQ(second.failure.status, Status::Failed);
  EXPECT_EQ(second.failure.systemCode, EBUSY);
  EXPECT_FALSE(second.failure.Message().empty());

  device_.reset();  // closing frees the port
  // The device opened here is a temporary, closed again at the end of the statement.
  EXPECT_NE(OpenSerialDevice(pty_.slavePath()).device, nullptr);
}

TEST_F(PtyDeviceTest, IsACharacterDevice) {
  EXPECT_TRUE(device_->IsCharacterDevice());
}

// ICANON would hold input back until a line is complete, ECHO would send received bytes back, and
// ISIG would turn control characters into signals. OPOST would rewrite output, for example a
// newline into carriage return and newline. CLOCAL ignores the modem status lines and CREAD
// enables the receiver, so both must be on.
TEST_F(PtyDeviceTest, SetupPutsTheTerminalInRawMode) {
  const termios2 settings = DeviceSettings(pty_.slavePath());
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(settings.c_oflag & OPOST, 0u);
  EXPECT_EQ(settings.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
}

// Tries a bare port name as well as an absolute path; both must end in ENOENT.
TEST(OpenSerialDeviceTest, MissingDeviceFailsWithTheSystemsCode) {
  const OpenResult opened = OpenSerialDevice("ttyNoSuchPort99");
  EXPECT_EQ(opened.device, nullptr);
  EXPECT_EQ(opened.failure.systemCode, ENOENT);
  EXPECT_EQ(OpenSerialDevice("/dev/no/such/port").failure.systemCode, ENOENT);
}

TEST(OpenSerialDeviceTest, NullDeviceOpensButIsNoSerialPort) {
  // Opened by name under /dev, as the port list would name it.
  OpenResult opened = OpenSerialDevice("null");
  ASSERT_NE(opened.device, nullptr) << opened.failure.Message();
  EXPECT_TRUE(opened.device->IsCharacterDevice());
  // /dev/null passes the character device test but answers no terminal requests, so only this step
  // tells it from a serial port, with ENOTTY.
  const Outcome setup = opened.device->SetupQueues(4096, 4096);
  EXPECT_EQ(setup.status, Status::Failed);
  EXPECT_EQ(setup.systemCode, ENOTTY);
}

TEST(OpenSerialDeviceTest, RegularFileIsNoCharacterDevice) {
  // A writable array, because mkstemp replaces the X's in place; the later calls use the resulting
  // name.
  char path[] = "/tmp/serial-device-test-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  OpenResult opened = OpenSerialDevice(path);
  ASSERT_NE(opened.device, nullptr) << opened.failure.Message();
  EXPECT_FALSE(opened.device->IsCharacterDevice());
  opened.device.reset();
  unlink(path);
}

// Takes the state by value, so the caller's copy stays as it was read and can be the base of
// several variants. Flags, limits and special characters pass through untouched.
LineState WithFraming(LineState state, std::uint32_t baud, std::uint8_t byteSize,
                      std::uint8_t parity, std::uint8_t stopBits) {
  state.baudRate = baud;
  state.byteSize = byteSize;
  state.parity = parity;
  state.stopBits = stopBits;
  return state;
}

class PtyLineStateTest : public PtyDeviceTest, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(PtyLineStateTest, AnyBaudRateReachesTheDevice) {
  const std::uint32_t baud = GetParam();
  LineState state;
  ASSERT_TRUE(device_->GetLineState(state).ok());
  ASSERT_TRUE(device_->SetLineState(WithFraming(state, baud, 8, dcb::kNoParity, 0)).ok());

  const termios2 settings = DeviceSettings(pty_.slavePath());
  // termios2 holds the speeds as plain numbers, so they compare directly with the requested rate;
  // input and output must both follow it.
  EXPECT_EQ(settings.c_ospeed, baud);
  EXPECT_EQ(settings.c_ispeed, baud);
  LineState readBack;
  ASSERT_TRUE(device_->GetLineState(readBack).ok());
  EXPECT_EQ(readBack.baudRate, baud);
}

// 250000, 10416 and 56000 have no B constant in termios, so they reach the device only as
// arbitrary speeds; 9600 and 3000000 do have one.
INSTANTIATE_TEST_SUITE_P(Rates, PtyLineStateTest,
                         testing::Values(250000u, 10416u, 56000u, 9600u, 3000000u));

TEST_F(PtyDeviceTest, FramingAndFlowReachTheDevice) {
  LineState state;
  ASSERT_TRUE(device_->GetLineState(state).ok());
  state.flags |= dcb::kParity | dcb::kOutX | dcb::kInX | dcb::kOutxCtsFlow;
  // Differs from the usual 0x11 and 0x13, so a terminal left at its defaults cannot pass the
  // VSTART and VSTOP checks.
  state.xonChar = 0x05;
  state.xoffChar = 0x06;
  ASSERT_TRUE(
      device_->SetLineState(WithFraming(state, 19200, 7, dcb::kMarkParity, dcb::kTwoStopBits))
          .ok());
  termios2 settings = DeviceSettings(pty_.slavePath());
  // A pseudo-terminal keeps 8 data bits and no parity generation whatever it is told (so
  // CSIZE and PARENB are not looked at here); the other bits it keeps as set.
  EXPECT_NE(settings.c_cflag & CSTOPB, 0u);
  // Linux expresses mark parity as CMSPAR with PARODD, and space parity as CMSPAR alone.
  EXPECT_EQ(settings.c_cflag & (CMSPAR | PARODD), static_cast<tcflag_t>(CMSPAR | PARODD));
  EXPECT_NE(settings.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(settings.c_iflag & (INPCK | PARMRK | IXON | IXOFF),
            static_cast<tcflag_t>(INPCK | PARMRK | IXON | IXOFF));
  EXPECT_EQ(settings.c_cc[VSTART], 0x05);
  EXPECT_EQ(settings.c_cc[VSTOP], 0x06);

  // Going from two stop bits to one and from mark to space parity shows that CSTOPB and PARODD are
  // cleared, not just added to what was there.
  ASSERT_TRUE(
      device_->SetLineState(WithFraming(state, 19200, 8, dcb::kSpaceParity, dcb::kOneStopBit))
          .ok());
  settings = DeviceSettings(pty_.slavePath());
  EXPECT_EQ(settings.c_cflag & CSTOPB, 0u);
  EXPECT_EQ(settings.c_cflag & (CMSPAR | PARODD), static_cast<tcflag_t>(CMSPAR));

  LineState readBack;
  ASSERT_TRUE(device_->GetLineState(readBack).ok());
  EXPECT_EQ(readBack.stopBits, dcb::kOneStopBit);
  EXPECT_EQ(readBack.xonChar, 0x05);
  EXPECT_EQ(readBack.flags & (dcb::kParity | dcb::kOutX | dcb::kInX | dcb::kOutxCtsFlow),
            dcb::kParity | dcb::kOutX | dcb::kInX | dcb::kOutxCtsFlow);
}

TEST_F(PtyDeviceTest, ValuesWithoutCounterpartAreKeptAndReadBack) {
  LineState state;
  ASSERT_TRUE(device_->GetLineState(state).ok());
  // Replaces the flags that were read, so the comparison below covers the whole word. The limits
  // and the DSR flags have no field in termios2, so reading them back relies on the device object
  // keeping them.
  state.flags = dcb::kBinary | dcb::kOutxDsrFlow | dcb::kDsrSensitivity | dcb::kTxContinueOnXoff |
                (2u << dcb::kDtrControlShift) | (3u << dcb::kRtsControlShift);
  state.xonLimit = 123;
  state.xoffLimit = 456;
  state.errorChar = '?';
  // DTR handshake and RTS toggle on a device without modem lines: still no failure.
  ASSERT_TRUE(device_->SetLineState(state).ok());
  LineState readBack;
  ASSERT_TRUE(device_->GetLineState(readBack).ok());
  EXPECT_EQ(readBack.flags, state.flags);
  EXPECT_EQ(readBack.xonLimit, 123);
  EXPECT_EQ(readBack.xoffLimit, 456);
  EXPECT_EQ(readBack.errorChar, '?');
}

TEST_F(PtyDeviceTest, RefusedStatesFailAndLeaveThePreviousOne) {
  LineState state;
  ASSERT_TRUE(device_->GetLineState(state).ok());
  // The known state every refusal must leave in place; its rate and stop bits differ from those of
  // at least one refused state.
  const LineState good = WithFraming(state, 250000, 8, dcb::kNoParity, dcb::kOneStopBit);
  ASSERT_TRUE(device_->SetLineState(good).ok());

  // Refused in turn: two stop bits with 5 data bits, one and a half with 8, and a rate of 0, which
  // termios takes as a request to hang up.
  for (const LineState& refused : {WithFraming(state, 9600, 5, dcb::kNoParity, dcb::kTwoStopBits),
                                   WithFraming(state, 9600, 8, dcb::kNoParity, dcb::kOne5StopBits),
                                   WithFraming(state, 0, 8, dcb::kNoParity, dcb::kOneStopBit)}) {
    const Outcome outcome = device_->SetLineState(refused);
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(outcome.systemCode, EINVAL);
    const termios2 settings = DeviceSettings(pty_.slavePath());
    EXPECT_EQ(settings.c_ospeed, 250000u);
    // The first refused state asks for two stop bits, so a half-applied change would show here.
    EXPECT_EQ(settings.c_cflag & CSTOPB, 0u);
    LineState readBack;
    ASSERT_TRUE(device_->GetLineState(readBack).ok());
    EXPECT_EQ(readBack.baudRate, 250000u);
    EXPECT_EQ(readBack.stopBits, dcb::kOneStopBit);
  }
}

TEST_F(PtyDeviceTest, OneAndAHalfStopBitsWithFiveDataBitsAreTwo) {
  LineState state;
  ASSERT_TRUE(device_->GetLineState(state).ok());
  ASSERT_TRUE(
      device_->SetLineState(WithFraming(state, 110, 5, dcb::kNoParity, dcb::kOne5StopBits)).ok());
  // termios has a single flag for more than one stop bit, so one and a half can only be set as
  // CSTOPB.
  EXPECT_NE(DeviceSettings(pty_.slavePath()).c_cflag & CSTOPB, 0u);
}

TEST_F(PtyDeviceTest, NoLineErrorsOnAPseudoTerminal) {
  // Starts nonzero so that the check proves ClearErrors wrote the 0.
  std::uint32_t errors = 99;
  ASSERT_TRUE(device_->ClearErrors(errors).ok());
  EXPECT_EQ(errors, 0u);
}

}  // namespace
}  // namespace platform
