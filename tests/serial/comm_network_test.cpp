// The whole engine on a network port: TComm opens rfc2217:// and tcp:// names through ser2net
// (Debian's package, started by the test on 127.0.0.1) serving a pseudo-terminal whose master
// the test holds as the device, and receives, sends and sets the line as with a local port; a
// ser2net that stops is a hang-up with its reason.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "platform/network_failure.h"
#include "serial/comm.h"
#include "tests/serial/event_log.h"
#include "tests/support/pty_pair.h"
#include "tests/support/ser2net_server.h"

namespace serial_test {
namespace {

using serial::COMM_REQUEST_HANGUP;
using serial::COMM_SEND_EMPTY;
using test_support::Ser2netServer;

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i)
    s[i] = static_cast<char>((i * 31 + i / 256) & 0xFF);
  return s;
}

class NetworkComm : public ::testing::TestWithParam<Ser2netServer::Accepter> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Ser2netServer::Program().empty())
        << "ser2net is missing: tools/install-deps.sh test installs it";
    ser2net.emplace(test_support::Ser2netDeviceOf(pty), GetParam());
    comm.SetCommName(ser2net->PortName());
    log.Attach(comm);
  }

  void OpenAndSettle() {
    const int announced = log.Count(COMM_SEND_EMPTY);
    comm.OpenPort();
    ASSERT_TRUE(comm.PortOpen()) << comm.PortOpenError() << ": " << comm.PortOpenSystemError();
    ASSERT_TRUE(PumpUntil(comm, [&] { return log.Count(COMM_SEND_EMPTY) == announced + 1; }));
  }

  bool Rfc2217() const { return GetParam() == Ser2netServer::Accepter::Rfc2217; }

  test_support::PtyPair pty;
  std::optional<Ser2netServer> ser2net;
  EventLog log;
  serial::TComm comm;  // last: it closes before ser2net, the pair and the log go
};

TEST_P(NetworkComm, ReceivesAndSendsAsALocalPortDoes) {
  comm.SetBaudRate(38400);
  OpenAndSettle();
  const std::string bytes = Pattern(20000) + std::string(500, '\xFF');
  ASSERT_TRUE(pty.WriteToSlave(bytes));
  ASSERT_TRUE(PumpUntil(comm, [&] { return log.received.size() >= bytes.size(); }));
  EXPECT_TRUE(log.received == bytes);
  EXPECT_TRUE(log.terminated);

  std::optional<std::string> arrived;
  std::thread drain([&] { arrived = pty.ReadFromSlave(bytes.size()); });
  ASSERT_TRUE(comm.SendData(bytes.data(), bytes.size()));
  drain.join();
  ASSERT_TRUE(arrived.has_value());
  EXPECT_TRUE(*arrived == bytes);
  EXPECT_TRUE(PumpUntil(comm, [&] { return log.Count(COMM_SEND_EMPTY) == 2; }));
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 0);
}

TEST_P(NetworkComm, TheLineSettingsReachTheFarTerminalOverRfc2217Only) {
  comm.SetBaudRate(57600);
  comm.SetStopBits(serial::TStopBits::_2);
  OpenAndSettle();
  // Where the test's end can see the far terminal's settings (not through Wine's relay).
  auto farRate = [&]() -> std::optional<std::uint32_t> {
    const std::optional<test_support::PtyPair::LineSettings> far = pty.SlaveLineSettings();
    return far ? std::optional<std::uint32_t>(far->baudRate) : std::nullopt;
  };
  const serial::TLineSettingsRefusal& refusal = comm.LineSettingsRefusal();
  if (Rfc2217()) {
    if (farRate()) {
      EXPECT_EQ(farRate(), 57600u);
      EXPECT_TRUE(pty.SlaveLineSettings()->twoStopBits);
    }
    // ser2net leaves DTR and RTS of a port without modem lines unanswered: told once, as the
    // rest of the settings, with everything else in effect.
    EXPECT_EQ(refusal.Setting, serial::TLineSetting::Other);
    EXPECT_EQ(platform::NetworkFailureOf(refusal.Reason), platform::NetworkFailure::NoAnswer);
    ASSERT_TRUE(refusal.InEffect.has_value());
    EXPECT_EQ(refusal.InEffect->baudRate, 57600u);

    // A change while open is taken at once.
    comm.SetBaudRate(115200);
    EXPECT_EQ(comm.LineSettingsRefusal().Setting, serial::TLineSetting::None);
    if (farRate()) {
      EXPECT_EQ(farRate(), 115200u);
    }
  } else {
    // Raw TCP carries no settings: the far end keeps ser2net's, and nothing is refused. A byte
    // through shows that ser2net has the device open and set up.
    ASSERT_TRUE(comm.SendData("x", 1));
    ASSERT_EQ(pty.ReadFromSlave(1), "x");
    if (farRate()) {
      EXPECT_EQ(farRate(), 9600u);
    }
    EXPECT_EQ(refusal.Setting, serial::TLineSetting::None);
  }
}

TEST_P(NetworkComm, AServerThatStopsIsAHangupWithItsReason) {
  OpenAndSettle();
  ser2net->Stop();
  ASSERT_TRUE(PumpUntil(comm, [&] { return log.Count(COMM_REQUEST_HANGUP) > 0; }));
  ASSERT_TRUE(comm.HangupReason().has_value());
  const platform::NetworkFailure failure = platform::NetworkFailureOf(*comm.HangupReason());
  EXPECT_TRUE(failure == platform::NetworkFailure::ClosedByServer ||
              failure == platform::NetworkFailure::Reset)
      << comm.HangupReason()->Message();
  comm.ClosePort();
}

INSTANTIATE_TEST_SUITE_P(Accepters, NetworkComm,
                         ::testing::Values(Ser2netServer::Accepter::Rfc2217,
                                           Ser2netServer::Accepter::RawTcp),
                         [](const ::testing::TestParamInfo<Ser2netServer::Accepter>& param) {
                           return param.param == Ser2netServer::Accepter::Rfc2217 ? "Rfc2217"
                                                                                  : "RawTcp";
                         });

TEST(NetworkCommOpen, AFailedConnectionIsAFailedOpenWithItsWords) {
  serial::TComm comm;
  comm.SetCommName("rfc2217://no-such-host.invalid:2217");
  comm.OpenPort();
  EXPECT_FALSE(comm.PortOpen());
  EXPECT_EQ(platform::NetworkFailureOf(comm.PortOpenFailure()),
            platform::NetworkFailure::NoSuchHost);
  EXPECT_FALSE(comm.PortOpenSystemError().empty());
}

}  // namespace
}  // namespace serial_test
