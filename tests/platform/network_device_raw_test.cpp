// A network port over raw TCP against a server of the test's own on 127.0.0.1: every byte value
// both ways as it is, a write larger than the connection holds, the read time-outs as a local
// device keeps them, purges and cancels, a connection the server ends as a failure with its
// reason (after the bytes that came before it), line settings kept but not applied, no modem
// lines, and the ways a connection fails to be made.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/network_device.h"
#include "platform/network_failure.h"
#include "tests/platform/network_device_fixture.h"
#include "tests/support/this_system.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Each test starts connected over raw TCP, on the base fixture's server_ and device_. Connect sets
// no time-outs, so a test sets them before its first read. A fatal failure in SetUp makes
// GoogleTest skip the test body, so the bodies can use device_ without checking it.
class RawTcpDevice : public NetworkDeviceTest {
 protected:
  void SetUp() override { Connect("tcp"); }
};

TEST_F(RawTcpDevice, EveryByteValuePassesBothWaysAsItIs) {
  ASSERT_TRUE(device_->SetTimeouts(kWaitForAll).ok());
  // 256 values and 300 more 0xFF make 556 bytes. Telnet escapes 0xFF by doubling it, so a raw port
  // that treated the stream as Telnet would change the count as well as the content.
  const std::string bytes = AllByteValues() + std::string(300, '\xFF');
  NetworkOperation write;
  ASSERT_TRUE(WriteBytes(bytes, write).ok());
  EXPECT_EQ(write.bytes, bytes.size());
  EXPECT_EQ(server_.Receive(bytes.size()), bytes);

  ASSERT_TRUE(server_.Send(bytes));
  NetworkOperation read;
  std::string received;
  ASSERT_TRUE(ReadBytes(static_cast<std::uint32_t>(bytes.size()), received, read).ok());
  EXPECT_EQ(received, bytes);
}

TEST_F(RawTcpDevice, AWriteLargerThanTheConnectionHoldsPendsUntilTheServerReadsIt) {
  std::string data(32 << 20, '\0');
  // i * 7 alone repeats every 256 bytes; i / 4096 shifts the pattern by one per 4096-byte block.
  // Byte 0 is 0 and byte 4096 is 1, so neighbouring blocks that arrive swapped don't compare
  // equal.
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>(i * 7 + i / 4096);
  NetworkOperation write;
  const Outcome started = device_->Write(data.data(), static_cast<std::uint32_t>(data.size()),
                                         write.bytes, write.record);
  // The reader thread starts only after this check: a return from here with a joinable std::thread
  // in scope would terminate the whole test program.
  ASSERT_EQ(started.status, Status::Pending) << "the socket took 32 MB at once";
  std::optional<std::string> arrived;
  // Receiving needs its own thread because Collect blocks this one, and the write can't finish
  // until the server reads. arrived is looked at only after join, so the two threads never touch
  // it at once.
  std::thread reader([&] { arrived = server_.Receive(data.size(), 60s); });
  EXPECT_TRUE(Collect(write).ok());
  EXPECT_EQ(write.bytes, data.size());
  reader.join();
  ASSERT_TRUE(arrived.has_value());
  // Compared inside EXPECT_TRUE so that a mismatch doesn't print two 32 MB strings.
  EXPECT_TRUE(*arrived == data);
}

TEST_F(RawTcpDevice, ReadTimeoutsEndReadsAsALocalDevicesDo) {
  // Interval: the read ends once the line has been quiet after a byte.
  ASSERT_TRUE(device_->SetTimeouts(kEngineDefault).ok());
  ASSERT_TRUE(server_.Send("abc"));
  NetworkOperation read;
  std::string received;
  // Ten bytes are asked for and three come, so only the interval of 100 can end this read; under
  // kWaitForAll it would stay pending.
  ASSERT_TRUE(ReadBytes(10, received, read).ok());
  EXPECT_EQ(received, "abc");

  // Total: a read of nothing ends empty when its time is up.
  ASSERT_TRUE(device_->SetTimeouts({0, 0, 50, 0, 0}).ok());
  NetworkOperation quiet;
  // Running out of time is a success with 0 bytes, not a failure: outcome ok, received cut to
  // empty.
  ASSERT_TRUE(ReadBytes(10, received, quiet).ok());
  EXPECT_EQ(received, "");

  // What has arrived, at once, even nothing.
  ASSERT_TRUE(device_->SetTimeouts({0xFFFFFFFF, 0, 0, 0, 0}).ok());
  NetworkOperation immediate;
  char byte = 0;
  // Read is called directly because ReadBytes would collect a pending operation and so hide that
  // the read had not ended at once.
  EXPECT_TRUE(device_->Read(&byte, 1, immediate.bytes, immediate.record).ok());
  EXPECT_EQ(immediate.bytes, 0u);
}

TEST_F(RawTcpDevice, QueuedBytesAreTakenAsWholeReadsInOneCall) {
  ASSERT_TRUE(device_->SetTimeouts(kWaitForAll).ok());
  ASSERT_TRUE(server_.Send("0123456789"));
  NetworkOperation first;
  std::string received;
  ASSERT_TRUE(ReadBytes(1, received, first).ok());  // the rest has come with it, or soon
  std::string rest;
  const Clock::time_point deadline = Clock::now() + 10s;
  char buffer[16];
  // After "0" is taken nine bytes remain. Whole reads of 2 can yield at most eight of them,
  // "12345678", so the loop stops at 8 and "9" stays queued. The deadline keeps lost bytes from
  // looping forever.
  while (rest.size() < 8 && Clock::now() < deadline) {
    // A result of 0 is normal here while fewer than 2 bytes are queued, hence the short sleep and
    // another try.
    const std::uint32_t took = device_->ReadQueued(buffer, 2, sizeof buffer);
    EXPECT_EQ(took % 2, 0u);
    rest.append(buffer, took);
    if (took == 0) std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(received + rest, "012345678");
}

TEST_F(RawTcpDevice, APurgeOrACancelEndsThePendingRead) {
  ASSERT_TRUE(device_->SetTimeouts(kWaitForAll).ok());
  std::string buffer(10, '\0');
  NetworkOperation read;
  ASSERT_EQ(device_->Read(buffer.data(), 10, read.bytes, read.record).status, Status::Pending);
  // The purge comes from a second thread, so it has to end a read that another thread started.
  // Joining first means Purge has returned before the result is collected.
  std::thread owner([&] { device_->Purge(kPurgeRxAbort | kPurgeRxClear); });
  owner.join();
  EXPECT_EQ(Collect(read).status, Status::Aborted);

  NetworkOperation again;
  ASSERT_EQ(device_->Read(buffer.data(), 10, again.bytes, again.record).status, Status::Pending);
  ASSERT_TRUE(device_->Cancel(again.record).ok());
  std::uint32_t bytes = 0;
  // Collect passes false because it has already waited for the event; nothing has waited here, so
  // the last argument is true.
  EXPECT_EQ(device_->GetResult(again.record, bytes, true).status, Status::Aborted);
  // The connection works on.
  ASSERT_TRUE(server_.Send("x"));
  NetworkOperation after;
  std::string received;
  ASSERT_TRUE(ReadBytes(1, received, after).ok());
  EXPECT_EQ(received, "x");
}

TEST_F(RawTcpDevice, ServerClosingFailsTheReadAfterTheBytesBeforeIt) {
  ASSERT_TRUE(device_->SetTimeouts(kEngineDefault).ok());
  std::string buffer(64, '\0');
  NetworkOperation read;
  // The read must be pending before the server sends, so that data and close both meet an
  // operation under way. It asks for 64 bytes and ends well with the 10 of "last words"; the close
  // is left for the next read to report.
  ASSERT_EQ(device_->Read(buffer.data(), 64, read.bytes, read.record).status, Status::Pending);
  ASSERT_TRUE(server_.Send("last words"));
  server_.CloseConnection();
  EXPECT_TRUE(Collect(read).ok());
  EXPECT_EQ(buffer.substr(0, read.bytes), "last words");

  // Then the end, to this read and every one after it; never an empty success.
  for (int i = 0; i < 3; ++i) {
    NetworkOperation next;
    std::string received;
    const Outcome ended = ReadBytes(64, received, next);
    EXPECT_EQ(ended.status, Status::Failed);
    EXPECT_EQ(NetworkFailureOf(ended), NetworkFailure::ClosedByServer) << ended.Message();
    EXPECT_EQ(ended.Message(), "Connection closed by the server");
  }
  NetworkOperation write;
  const Outcome written = WriteBytes("hello", write);
  EXPECT_EQ(NetworkFailureOf(written), NetworkFailure::ClosedByServer) << written.Message();
}

TEST_F(RawTcpDevice, AResetConnectionFailsThePendingOperations) {
  ASSERT_TRUE(device_->SetTimeouts(kWaitForAll).ok());
  ASSERT_TRUE(device_->SetEventMask(kEventErr | kEventRlsd | kEventRing).ok());
  NetworkOperation wait;
  ASSERT_EQ(device_->WaitLineEvent(wait.mask, wait.record).status, Status::Pending);
  std::string buffer(8, '\0');
  NetworkOperation read;
  // Line wait and read are outstanding together, each with its own record and event. The reset has
  // to end both: one left behind would make Collect give Incomplete after its 10 seconds.
  ASSERT_EQ(device_->Read(buffer.data(), 8, read.bytes, read.record).status, Status::Pending);
  server_.ResetConnection();
  const Outcome readEnd = Collect(read);
  // Wine's recv tells a reset as the connection's orderly end.
  const NetworkFailure expected =
      test_support::RunningUnderWine() ? NetworkFailure::ClosedByServer : NetworkFailure::Reset;
  EXPECT_EQ(NetworkFailureOf(readEnd), expected) << readEnd.Message();
  EXPECT_EQ(Collect(wait).status, Status::Failed);
}

TEST_F(RawTcpDevice, LineSettingsAreKeptButNothingElseOfALineIsThere) {
  LineState state;
  // Reading the state first keeps the fields this test doesn't change at the device's own values.
  ASSERT_TRUE(device_->GetLineState(state).ok());
  state.baudRate = 115200;
  state.byteSize = 7;
  state.parity = dcb::kEvenParity;
  state.stopBits = dcb::kTwoStopBits;
  ASSERT_TRUE(device_->SetLineState(state).ok());
  LineState readBack;
  ASSERT_TRUE(device_->GetLineState(readBack).ok());
  EXPECT_EQ(readBack.baudRate, 115200u);
  EXPECT_EQ(readBack.byteSize, 7);
  EXPECT_EQ(readBack.parity, dcb::kEvenParity);
  EXPECT_EQ(readBack.stopBits, dcb::kTwoStopBits);
  // Nothing of it went to the server: the bytes are the line's alone.
  EXPECT_EQ(server_.ReceiveSome(64, 100ms), "");

  std::uint32_t lines = 0;
  // The braced list is evaluated in full, left to right, before the first pass, so all four calls
  // are made even if an early outcome is wrong.
  for (const Outcome& outcome :
       {device_->GetModemLines(lines), device_->SetControlLine(ControlLine::Dtr, false),
        device_->SetControlLine(ControlLine::Rts, true), device_->SetBreak(true)}) {
    EXPECT_EQ(outcome.status, Status::NotSupported);
    EXPECT_EQ(NetworkFailureOf(outcome), NetworkFailure::NoLineControl);
  }
}

TEST(NetworkDeviceOpen, FailsWithTheReasonUsersKnow) {
  test_support::LoopbackServer closed;
  // The server's port stays in its name but no longer listens, which gives the two Refused rows.
  closed.StopListening();
  struct Case {
    std::string name;
    NetworkFailure failure;
  };
  // The .invalid domain is reserved never to resolve. The BadAddress rows fail in parsing: one has
  // no port, the other has 99999, above 65535. Both still count as network names, so they must
  // fail as such.
  const Case cases[] = {
      {closed.Name("tcp"), NetworkFailure::Refused},
      {closed.Name("rfc2217"), NetworkFailure::Refused},
      {"tcp://no-such-host.invalid:2000", NetworkFailure::NoSuchHost},
      {"rfc2217://no-such-host.invalid:2000", NetworkFailure::NoSuchHost},
      {"tcp://127.0.0.1", NetworkFailure::BadAddress},
      {"rfc2217://[::1]:99999", NetworkFailure::BadAddress},
  };
  for (const Case& c : cases) {
    const OpenResult opened = OpenSerialDevice(c.name);
    EXPECT_EQ(opened.device, nullptr) << c.name;
    EXPECT_EQ(NetworkFailureOf(opened.failure), c.failure)
        << c.name << ": " << opened.failure.Message();
    // A system code is required in every row, including those whose address never parsed and so
    // led to no connection attempt.
    EXPECT_NE(opened.failure.systemCode, 0) << c.name;
    EXPECT_FALSE(opened.failure.Message().empty()) << c.name;
  }
}

TEST(NetworkDeviceOpen, AServerThatTakesNoConnectionsTimesOut) {
  test_support::LoopbackServer full(test_support::LoopbackServer::Backlog::Full);
  const std::optional<NetworkAddress> address = ParseNetworkAddress(full.Name("tcp"));
  ASSERT_TRUE(address);
  // Opened through NetworkDevice directly, since that call takes the time limit; 300 ms keeps the
  // test short.
  const OpenResult opened = NetworkDevice::Open(*address, 300ms);
  EXPECT_EQ(opened.device, nullptr);
  EXPECT_EQ(NetworkFailureOf(opened.failure), NetworkFailure::TimedOut) << opened.failure.Message();
}

TEST(NetworkDeviceOpen, ByNameGivesUpAfterFiveSeconds) {
  test_support::LoopbackServer full(test_support::LoopbackServer::Backlog::Full);
  const Clock::time_point start = Clock::now();
  const OpenResult opened = OpenSerialDevice(full.Name("rfc2217"));
  const auto waited = Clock::now() - start;
  EXPECT_EQ(NetworkFailureOf(opened.failure), NetworkFailure::TimedOut) << opened.failure.Message();
  // The lower bound allows 100 ms of timer slack under five seconds; the upper one leaves room for
  // a loaded machine yet still catches an open that goes on waiting.
  EXPECT_GE(waited, 4900ms);
  EXPECT_LT(waited, 10s);
}

}  // namespace
}  // namespace platform
