// Network ports against ser2net (Debian's package), started by the test on 127.0.0.1 and serving
// a pseudo-terminal whose master the test holds as the device at the far end: the line settings
// chosen reach the far terminal (rate and stop bits; a pseudo-terminal always keeps 8 data bits
// and no parity, so those are read back from ser2net's answers), bytes go both ways unchanged
// (every value, runs of 0xFF), over RFC 2217 and over raw TCP, and a ser2net that stops fails
// the port with its reason.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/network_device.h"
#include "platform/network_failure.h"
#include "tests/platform/network_device_fixture.h"
#include "tests/support/pty_pair.h"
#include "tests/support/ser2net_server.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using test_support::Ser2netServer;

LineState Framed(std::uint32_t baud, std::uint8_t dataBits, std::uint8_t parity,
                 std::uint8_t stopBits) {
  LineState state = InitialNetworkLineState();
  state.baudRate = baud;
  state.byteSize = dataBits;
  state.parity = parity;
  state.stopBits = stopBits;
  return state;
}

std::string Pattern(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<char>((i * 31 + i / 256) & 0xFF);
  return bytes;
}

class Ser2netDevice : public testing::TestWithParam<Ser2netServer::Accepter> {
 protected:
  static constexpr std::uint32_t kPatienceMs = 10000;

  void SetUp() override {
    ASSERT_FALSE(Ser2netServer::Program().empty())
        << "ser2net is missing: tools/install-deps.sh test installs it";
    ser2net_ = std::make_unique<Ser2netServer>(test_support::Ser2netDeviceOf(pty_), GetParam());
    OpenResult opened = OpenSerialDevice(ser2net_->PortName());
    ASSERT_NE(opened.device, nullptr) << opened.failure.Message() << "\n" << ser2net_->Log();
    device_ = std::move(opened.device);
    ASSERT_TRUE(device_->SetupQueues(4096, 4096).ok());
    ASSERT_TRUE(device_->SetTimeouts({0, 0, 0, 0, 0}).ok());
  }

  Outcome Collect(NetworkOperation& operation) {
    Event* const events[] = {&operation.event};
    if (!WaitForAny(events, kPatienceMs).signalled(0)) return Outcome::Of(Status::Incomplete);
    return device_->GetResult(operation.record, operation.bytes, false);
  }

  test_support::PtyPair pty_;
  std::unique_ptr<Ser2netServer> ser2net_;
  std::unique_ptr<SerialDevice> device_;  // last: closed before ser2net stops
};

TEST_P(Ser2netDevice, BytesGoBothWaysUnchanged) {
  const std::string bytes = AllByteValues() + std::string(2000, '\xFF') + Pattern(50000);
  NetworkOperation write;
  Outcome written = device_->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                   write.bytes, write.record);
  std::optional<std::string> arrived;
  std::thread drain([&] { arrived = pty_.ReadFromSlave(bytes.size(), 30s); });
  if (written.status == Status::Pending) written = Collect(write);
  drain.join();
  ASSERT_TRUE(written.ok()) << written.Message();
  ASSERT_TRUE(arrived.has_value()) << ser2net_->Log();
  EXPECT_TRUE(*arrived == bytes);

  ASSERT_TRUE(pty_.WriteToSlave(bytes, 30s));
  std::string received(bytes.size(), '\0');
  NetworkOperation read;
  Outcome outcome = device_->Read(received.data(), static_cast<std::uint32_t>(bytes.size()),
                                  read.bytes, read.record);
  if (outcome.status == Status::Pending) outcome = Collect(read);
  ASSERT_TRUE(outcome.ok()) << outcome.Message();
  received.resize(read.bytes);
  EXPECT_TRUE(received == bytes) << received.size() << " bytes came of " << bytes.size();
}

TEST_P(Ser2netDevice, StoppingTheServerFailsThePortWithItsReason) {
  std::string buffer(16, '\0');
  NetworkOperation read;
  ASSERT_EQ(device_->Read(buffer.data(), 16, read.bytes, read.record).status, Status::Pending);
  ser2net_->Stop();
  const Outcome ended = Collect(read);
  EXPECT_EQ(ended.status, Status::Failed) << ended.Message();
  // ser2net closes in order, or with a reset when something of ours was still unread there.
  const NetworkFailure failure = NetworkFailureOf(ended);
  EXPECT_TRUE(failure == NetworkFailure::ClosedByServer || failure == NetworkFailure::Reset)
      << ended.Message();
}

INSTANTIATE_TEST_SUITE_P(Accepters, Ser2netDevice,
                         testing::Values(Ser2netServer::Accepter::Rfc2217,
                                         Ser2netServer::Accepter::RawTcp),
                         [](const testing::TestParamInfo<Ser2netServer::Accepter>& param) {
                           return param.param == Ser2netServer::Accepter::Rfc2217 ? "Rfc2217"
                                                                                  : "RawTcp";
                         });

class Ser2netRfc2217 : public Ser2netDevice {};

TEST_P(Ser2netRfc2217, TheLineSettingsChosenReachTheFarTerminal) {
  // Where the test's end can see the far terminal's settings (not through Wine's relay).
  auto farEnd = [&](auto check) {
    if (const std::optional<test_support::PtyPair::LineSettings> far = pty_.SlaveLineSettings())
      check(*far);
  };
  // ser2net leaves DTR and RTS of a port without modem lines unanswered: the first state is
  // told as unanswered, and everything else of it is set.
  const Outcome first =
      device_->SetLineState(Framed(19200, 7, dcb::kEvenParity, dcb::kTwoStopBits));
  EXPECT_EQ(NetworkFailureOf(first), NetworkFailure::NoAnswer) << first.Message();
  farEnd([](const test_support::PtyPair::LineSettings& far) {
    EXPECT_EQ(far.baudRate, 19200u);
    EXPECT_TRUE(far.twoStopBits);
  });
  LineState readBack;
  ASSERT_TRUE(device_->GetLineState(readBack).ok());
  EXPECT_EQ(readBack.baudRate, 19200u);
  EXPECT_EQ(readBack.byteSize, 7);
  EXPECT_EQ(readBack.parity, dcb::kEvenParity);
  EXPECT_EQ(readBack.stopBits, dcb::kTwoStopBits);

  // A change afterwards is taken at once.
  ASSERT_TRUE(device_->SetLineState(Framed(115200, 8, dcb::kOddParity, dcb::kOneStopBit)).ok());
  farEnd([](const test_support::PtyPair::LineSettings& far) {
    EXPECT_EQ(far.baudRate, 115200u);
    EXPECT_FALSE(far.twoStopBits);
  });
  ASSERT_TRUE(device_->GetLineState(readBack).ok());
  EXPECT_EQ(readBack.byteSize, 8);
  EXPECT_EQ(readBack.parity, dcb::kOddParity);

  // Hardware flow control reaches the far terminal too.
  LineState hardware = Framed(115200, 8, dcb::kOddParity, dcb::kOneStopBit);
  hardware.flags |= dcb::kOutxCtsFlow;
  ASSERT_TRUE(device_->SetLineState(hardware).ok());
  farEnd([](const test_support::PtyPair::LineSettings& far) { EXPECT_TRUE(far.rtsCts); });
}

INSTANTIATE_TEST_SUITE_P(Rfc2217, Ser2netRfc2217,
                         testing::Values(Ser2netServer::Accepter::Rfc2217));

}  // namespace
}  // namespace platform
