// The whole engine over real pseudo-terminals: the test holds the master and plays the device,
// the component opens the slave by its path as it would open a serial port.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>
#include <cerrno>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "serial/comm.h"
#include "tests/serial/event_log.h"
#include "tests/support/pty_pair.h"
#include "tests/support/this_system.h"

namespace serial_test {
namespace {

using serial::COMM_DATA_RECEIVED;
using serial::COMM_REQUEST_HANGUP;
using serial::COMM_SEND_EMPTY;

std::string AllByteValues() {
  std::string bytes(256, '\0');
  for (int i = 0; i < 256; ++i)
    bytes[i] = static_cast<char>(i);
  return bytes;
}

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i)
    s[i] = static_cast<char>((i * 31 + i / 256) & 0xFF);
  return s;
}

class PtyComm : public ::testing::Test {
 protected:
  PtyComm() {
    comm.SetCommName(pty.slavePath());
    log.Attach(comm);
  }

  // Opens the port and waits for the send worker's first announcement.
  void OpenAndSettle() {
    const int announced = log.Count(COMM_SEND_EMPTY);
    comm.OpenPort();
    ASSERT_TRUE(comm.PortOpen()) << comm.PortOpenError() << ": " << comm.PortOpenSystemError();
    ASSERT_TRUE(PumpUntil(comm, [&] { return log.Count(COMM_SEND_EMPTY) == announced + 1; }));
  }

  test_support::PtyPair pty;
  EventLog log;
  serial::TComm comm;  // last: it closes before the pair and the log go
};

TEST_F(PtyComm, EveryByteValueGoesBothWaysUnchanged) {
  comm.SetInputLen(256);
  OpenAndSettle();
  const std::string bytes = AllByteValues();
  ASSERT_TRUE(pty.WriteToSlave(bytes));
  ASSERT_TRUE(PumpUntil(comm, [&] { return log.received.size() >= 256; }));
  EXPECT_EQ(log.received, bytes);
  EXPECT_TRUE(log.terminated);

  ASSERT_TRUE(comm.SendData(bytes.data(), bytes.size()));
  EXPECT_EQ(pty.ReadFromSlave(256), bytes);
}

TEST_F(PtyComm, BytesArrivingOneAtATimeGiveOneEventEach) {
  OpenAndSettle();
  const std::string bytes = "one at a time\r\n\0\xFF";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    ASSERT_TRUE(pty.WriteToSlave(bytes.substr(i, 1)));
    ASSERT_TRUE(PumpUntil(comm, [&] { return log.received.size() == i + 1; }));
  }
  EXPECT_EQ(log.received, bytes);
  EXPECT_EQ(log.Chunks().size(), bytes.size());
}

TEST_F(PtyComm, AQueuedBurstDrainsFullyOneByteAtATime) {
  OpenAndSettle();
  const std::string burst = Pattern(5000);
  ASSERT_TRUE(pty.WriteToSlave(burst));
  ASSERT_TRUE(PumpUntil(comm, [&] { return log.received.size() >= burst.size(); }));
  EXPECT_EQ(log.received, burst);
  for (const std::string& chunk : log.Chunks())
    ASSERT_EQ(chunk.size(), 1u);
}

TEST_F(PtyComm, ALargeInputLenGathersABurstIntoFewEvents) {
  comm.SetInputLen(2048);
  OpenAndSettle();
  const std::string burst = Pattern(8 * 2048);
  ASSERT_TRUE(pty.WriteToSlave(burst));
  ASSERT_TRUE(PumpUntil(comm, [&] { return log.received.size() >= burst.size(); }));
  EXPECT_EQ(log.received, burst);
  // Each read ends when 2048 bytes are there or the line has been quiet for 100 ms.
  EXPECT_LE(log.Chunks().size(), 32u);
  for (const std::string& chunk : log.Chunks())
    EXPECT_LE(chunk.size(), 2048u);
}

TEST_F(PtyComm, AMegabyteSentArrivesWholeThenTheQueueIsAnnouncedEmpty) {
  OpenAndSettle();
  const std::string data = Pattern(1 << 20);
  std::optional<std::string> arrived;
  std::thread drain([&] { arrived = pty.ReadFromSlave(data.size(), std::chrono::seconds(60)); });
  ASSERT_TRUE(comm.SendData(data.data(), data.size()));
  drain.join();
  ASSERT_TRUE(arrived.has_value());
  EXPECT_TRUE(*arrived == data);
  EXPECT_TRUE(PumpUntil(comm, [&] { return log.Count(COMM_SEND_EMPTY) == 2; }));
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 0);
}

TEST_F(PtyComm, RequestsAreWrittenInPostingOrder) {
  OpenAndSettle();
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    const std::string piece = "request " + std::to_string(i) + ";";
    ASSERT_TRUE(comm.SendData(piece.data(), piece.size()));
    expected += piece;
  }
  EXPECT_EQ(pty.ReadFromSlave(expected.size()), expected);
}

TEST_F(PtyComm, OpeningTwiceKeepsTheFirstOpen) {
  OpenAndSettle();
  comm.OpenPort();
  EXPECT_EQ(comm.PortOpenError(), "This serial port already opened");
  EXPECT_TRUE(comm.PortOpen());
  ASSERT_TRUE(pty.WriteToSlave("still"));
  EXPECT_TRUE(PumpUntil(comm, [&] { return log.received == "still"; }));
  comm.ClosePort();
  EXPECT_FALSE(comm.PortOpen());
  EXPECT_EQ(comm.PortOpenError(), "");
}

TEST_F(PtyComm, ASecondComponentCannotOpenAPortInUse) {
  OpenAndSettle();
  serial::TComm other;
  other.SetCommName(pty.slavePath());
  other.OpenPort();
  EXPECT_FALSE(other.PortOpen());
  EXPECT_EQ(other.PortOpenError(), "Error opening serial port");
  EXPECT_FALSE(other.PortOpenSystemError().empty());
}

TEST_F(PtyComm, ClosingWithAReadAndALargeWritePendingReturnsPromptly) {
  OpenAndSettle();
  // Nobody drains the master: the write stays pending once the pseudo-terminal's buffer is full.
  const std::string data = Pattern(4 << 20);
  ASSERT_TRUE(comm.SendData(data.data(), data.size()));
  ASSERT_TRUE(comm.SendData(data.data(), 1000));  // and one more waits in the queue
  PumpFor(comm, 200ms);
  const auto started = std::chrono::steady_clock::now();
  comm.ClosePort();
  // Well below the 10 s a worker is given before it counts as stuck.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
  EXPECT_FALSE(comm.PortOpen());
  // The port can be opened again at once.
  OpenAndSettle();
}

TEST_F(PtyComm, ThePeerVanishingGivesOneHangupAndNoSpin) {
  OpenAndSettle();
  pty.CloseMaster();
  pty.ReleaseSlave();
  ASSERT_TRUE(PumpUntil(
      comm, [&] { return log.Count(COMM_REQUEST_HANGUP) >= 1; }, 20s));
  const auto cpuBefore = ProcessCpuTime();
  PumpFor(comm, 1s);
  EXPECT_LT(ProcessCpuTime() - cpuBefore, 300ms);
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 1);
  // The system's word for it comes with the request.
  ASSERT_TRUE(comm.HangupReason().has_value());
  EXPECT_NE(comm.HangupReason()->systemCode, 0) << comm.HangupReason()->Message();
  EXPECT_TRUE(comm.PortOpen());  // a hang-up request changes no state
  comm.ClosePort();
  EXPECT_FALSE(comm.PortOpen());
  EXPECT_EQ(comm.PortOpenError(), "");
}

TEST_F(PtyComm, LineSettingsReachTheDevice) {
  if (test_support::RunningOnWindows())
    GTEST_SKIP() << "the test's end of the Windows test line is another pseudo-terminal than the "
                    "port's (a relay joins the two): the port's settings cannot be seen from it";
  // A pseudo-terminal's driver keeps the rate and the stop bits but always sets 8 data bits
  // without parity; those two are checked on the scripted device instead.
  comm.SetBaudRate(250000);
  comm.SetStopBits(serial::TStopBits::_2);
  OpenAndSettle();
  std::optional<test_support::PtyPair::LineSettings> settings = pty.SlaveLineSettings();
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->baudRate, 250000u);
  EXPECT_TRUE(settings->twoStopBits);

  // Changed while open: applied at once.
  comm.SetBaudRate(1234567);
  comm.SetStopBits(serial::TStopBits::_1);
  settings = pty.SlaveLineSettings();
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->baudRate, 1234567u);
  EXPECT_FALSE(settings->twoStopBits);
  // Data still flows with the new settings.
  ASSERT_TRUE(comm.SendData("ok", 2));
  EXPECT_EQ(pty.ReadFromSlave(2), "ok");
}

TEST_F(PtyComm, FlowControlReachesTheDevice) {
  if (test_support::RunningOnWindows())
    GTEST_SKIP() << "the port's settings cannot be seen from the test's end of the Windows test "
                    "line";
  struct Case {
    const char* what;
    bool ctsFlow;
    serial::TRtsControl rts;
    bool xonXoff;
  };
  const Case cases[] = {
      {"RTS/CTS", true, serial::TRtsControl::RtsHandshake, false},
      {"XON/XOFF", false, serial::TRtsControl::RtsEnable, true},
      {"none", false, serial::TRtsControl::RtsEnable, false},
  };
  auto apply = [&](const Case& c) {
    comm.SetOutx_CtsFlow(c.ctsFlow);
    comm.SetRtsControl(c.rts);
    comm.SetOutx_XonXoffFlow(c.xonXoff);
    comm.SetInx_XonXoffFlow(c.xonXoff);
  };
  auto expect = [&](const Case& c) {
    const std::optional<test_support::PtyPair::LineSettings> settings = pty.SlaveLineSettings();
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->rtsCts, c.ctsFlow);
    EXPECT_EQ(settings->xonXoffOutput, c.xonXoff);
    EXPECT_EQ(settings->xonXoffInput, c.xonXoff);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apply(c);  // closed: applied by the open
    OpenAndSettle();
    expect(c);
    comm.ClosePort();
  }
  // Changed on an open port: applied at once, each way.
  OpenAndSettle();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " while open");
    apply(c);
    expect(c);
    EXPECT_EQ(comm.LineSettingsRefusal().Setting, serial::TLineSetting::None);
  }
}

TEST_F(PtyComm, APseudoTerminalHasNoModemLinesAndSaysSoOnce) {
  // Wine's port over a pseudo-terminal gives the same answer as Linux itself.
  OpenAndSettle();
  EXPECT_FALSE(comm.ModemLines().has_value());
  EXPECT_EQ(comm.ModemLinesAnswer().status, platform::Status::NotSupported)
      << comm.ModemLinesAnswer().Message();
  EXPECT_EQ(comm.SetDTR(false).status, platform::Status::NotSupported);
  EXPECT_EQ(comm.SetRTS(false).status, platform::Status::NotSupported);
  int changes = 0;
  comm.SetOnModemLinesChange([&](serial::TComm&) { ++changes; });
  // Data still flows both ways, every byte value.
  ASSERT_TRUE(pty.WriteToSlave(AllByteValues()));
  ASSERT_TRUE(PumpUntil(comm, [&] { return log.received.size() == 256; }));
  EXPECT_EQ(log.received, AllByteValues());
  ASSERT_TRUE(comm.SendData(AllByteValues().data(), 256));
  EXPECT_EQ(pty.ReadFromSlave(256), AllByteValues());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 0);
}

TEST_F(PtyComm, ARefusedSettingIsKeptAndTheOpenGoesOn) {
  comm.SetStopBits(serial::TStopBits::_1_5);  // with 8 data bits: refused by the driver
  OpenAndSettle();
  EXPECT_EQ(comm.StopBits(), serial::TStopBits::_1_5);
  ASSERT_TRUE(pty.WriteToSlave("x"));
  EXPECT_TRUE(PumpUntil(comm, [&] { return log.received == "x"; }));
}

TEST_F(PtyComm, ARefusedPartIsToldAndTheRestReachesTheLine) {
  if (test_support::RunningOnWindows())
    GTEST_SKIP() << "the port's settings cannot be seen from the test's end of the Windows test "
                    "line (a relay joins the two)";
  comm.SetBaudRate(19200);
  comm.SetStopBits(serial::TStopBits::_1_5);  // with 8 data bits: refused by the driver
  OpenAndSettle();
  serial::TLineSettingsRefusal refusal = comm.LineSettingsRefusal();
  EXPECT_EQ(refusal.Setting, serial::TLineSetting::StopBits);
  EXPECT_EQ(refusal.Reason.systemCode, EINVAL);
  ASSERT_TRUE(refusal.InEffect.has_value());
  EXPECT_EQ(refusal.InEffect->baudRate, 19200u);
  EXPECT_EQ(refusal.InEffect->stopBits, platform::dcb::kOneStopBit);
  std::optional<test_support::PtyPair::LineSettings> settings = pty.SlaveLineSettings();
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->baudRate, 19200u);  // the rate was not held back by the stop bits
  EXPECT_FALSE(settings->twoStopBits);

  // A rate the line refuses (0 would hang it up) leaves the one it has, and says so.
  comm.SetStopBits(serial::TStopBits::_2);
  comm.SetBaudRate(0);
  refusal = comm.LineSettingsRefusal();
  EXPECT_EQ(refusal.Setting, serial::TLineSetting::BaudRate);
  settings = pty.SlaveLineSettings();
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->baudRate, 19200u);
  EXPECT_TRUE(settings->twoStopBits);  // applied all the same
}

class OpenFailures : public ::testing::Test {
 protected:
  static std::string TempFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plain-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    return pattern;
  }
  serial::TComm comm;
};

TEST_F(OpenFailures, AMissingPort) {
  comm.SetCommName("/dev/no-such-serial-port");
  comm.OpenPort();
  EXPECT_FALSE(comm.PortOpen());
  EXPECT_EQ(comm.PortOpenError(), "Error opening serial port");
  EXPECT_FALSE(comm.PortOpenSystemError().empty());
}

TEST_F(OpenFailures, APlainFileIsNoCommHandle) {
  const std::string path = TempFile();
  comm.SetCommName(path);
  comm.OpenPort();
  EXPECT_FALSE(comm.PortOpen());
  EXPECT_EQ(comm.PortOpenError(), "File handle is not a comm handle ");
  std::filesystem::remove(path);
}

TEST_F(OpenFailures, ACharacterDeviceThatIsNoTerminalCannotSetUpItsQueues) {
  if (test_support::RunningOnWindows())
    GTEST_SKIP() << "the character device that is no terminal is /dev/null, a Linux path";
  comm.SetCommName("/dev/null");
  EXPECT_THROW(comm.OpenPort(), serial::ECommsError);
  EXPECT_FALSE(comm.PortOpen());
  EXPECT_EQ(comm.PortOpenError(), "Cannot setup comm buffer");
  EXPECT_FALSE(comm.PortOpenSystemError().empty());
  // Nothing was left open: the same component opens a real port next.
  test_support::PtyPair pty;
  comm.SetCommName(pty.slavePath());
  comm.OpenPort();
  EXPECT_TRUE(comm.PortOpen());
  EXPECT_EQ(comm.PortOpenSystemError(), "");
}

}  // namespace
}  // namespace serial_test
