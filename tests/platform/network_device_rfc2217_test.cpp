// A network port over RFC 2217 against a scripted server of the test's own: line states as the
// server's commands, taken when answered, refused when the server sets another value and when
// it never answers (told once, then not asked again, and the port works on), a server that
// will not take COM-PORT-OPTION, DTR, RTS, Break and purges as commands, the server's notices as
// line errors, line events and modem lines, flow control holding our data, and every byte
// value both ways through the Telnet stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "platform/network_device.h"
#include "platform/network_failure.h"
#include "tests/platform/network_device_fixture.h"
#include "tests/platform/scripted_com_port_server.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Commands = std::vector<ComPortCommand>;

bool Has(const Commands& commands, const ComPortCommand& command) {
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

LineState Framed(std::uint32_t baud, std::uint8_t dataBits, std::uint8_t parity,
                 std::uint8_t stopBits) {
  LineState state = InitialNetworkLineState();
  state.baudRate = baud;
  state.byteSize = dataBits;
  state.parity = parity;
  state.stopBits = stopBits;
  return state;
}

class Rfc2217Device : public testing::Test {
 protected:
  static constexpr std::uint32_t kPatienceMs = 10000;

  void Open(bool takesComPortOption = true,
            ScriptedComPortServer::AnswerRule rule = ScriptedComPortServer::SetsWhatIsAsked) {
    server_ = std::make_unique<ScriptedComPortServer>(takesComPortOption, std::move(rule));
    OpenResult opened = OpenSerialDevice(server_->Name());
    ASSERT_NE(opened.device, nullptr) << opened.failure.Message();
    device_ = std::move(opened.device);
    ASSERT_TRUE(device_->SetupQueues(4096, 4096).ok());
    ASSERT_TRUE(device_->SetTimeouts({0, 0, 0, 0, 0}).ok());
  }

  Outcome Collect(NetworkOperation& operation) {
    Event* const events[] = {&operation.event};
    if (!WaitForAny(events, kPatienceMs).signalled(0)) return Outcome::Of(Status::Incomplete);
    return device_->GetResult(operation.record, operation.bytes, false);
  }
  std::string Read(std::uint32_t count) {
    std::string bytes(count, '\0');
    NetworkOperation read;
    Outcome outcome = device_->Read(bytes.data(), count, read.bytes, read.record);
    if (outcome.status == Status::Pending) outcome = Collect(read);
    EXPECT_TRUE(outcome.ok()) << outcome.Message();
    bytes.resize(read.bytes);
    return bytes;
  }
  void Write(const std::string& bytes) {
    NetworkOperation write;
    Outcome outcome = device_->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                     write.bytes, write.record);
    if (outcome.status == Status::Pending) outcome = Collect(write);
    EXPECT_TRUE(outcome.ok()) << outcome.Message();
    EXPECT_EQ(write.bytes, bytes.size());
  }
  bool ServerGets(const std::string& data, std::chrono::milliseconds within = 10s) {
    return server_->WaitFor([&](const std::string& got, const Commands&) { return got == data; },
                            within);
  }
  bool ServerGetsCommand(const ComPortCommand& command) {
    return server_->WaitFor(
        [&](const std::string&, const Commands& got) { return Has(got, command); });
  }

  std::unique_ptr<ScriptedComPortServer> server_;
  std::unique_ptr<SerialDevice> device_;
};

TEST_F(Rfc2217Device, ALineStateReachesTheServerAndIsTakenWhenAnswered) {
  Open();
  const LineState wanted = Framed(115200, 7, dcb::kEvenParity, dcb::kTwoStopBits);
  ASSERT_TRUE(device_->SetLineState(wanted).ok());
  const Commands commands = server_->Commands();
  EXPECT_TRUE(Has(commands, {cpo::kSetBaudRate, 115200}));
  EXPECT_TRUE(Has(commands, {cpo::kSetDataSize, 7}));
  EXPECT_TRUE(Has(commands, {cpo::kSetParity, cpo::kParityEven}));
  EXPECT_TRUE(Has(commands, {cpo::kSetStopSize, cpo::kStopTwo}));
  // The notice masks went as soon as the option was agreed: every error, every modem line.
  EXPECT_TRUE(Has(commands, {cpo::kSetLineStateMask, 0x1E}));
  EXPECT_TRUE(Has(commands, {cpo::kSetModemStateMask, 0xFF}));
  LineState readBack;
  ASSERT_TRUE(device_->GetLineState(readBack).ok());
  EXPECT_EQ(readBack.baudRate, 115200u);
  EXPECT_EQ(readBack.byteSize, 7);
  EXPECT_EQ(readBack.parity, dcb::kEvenParity);
  EXPECT_EQ(readBack.stopBits, dcb::kTwoStopBits);
}

TEST_F(Rfc2217Device, AnotherValueSetIsARefusalAndTheReadBackTellsIt) {
  Open(true, [](const ComPortCommand& command) -> std::optional<ComPortCommand> {
    if (command.code == cpo::kSetBaudRate && command.value > 115200)
      return ComPortCommand{cpo::kSetBaudRate, 115200};
    return command;
  });
  const Outcome refused = device_->SetLineState(Framed(921600, 8, dcb::kNoParity, 0));
  EXPECT_EQ(refused.status, Status::Failed);
  EXPECT_EQ(NetworkFailureOf(refused), NetworkFailure::SettingRefused) << refused.Message();
  LineState readBack;
  ASSERT_TRUE(device_->GetLineState(readBack).ok());
  EXPECT_EQ(readBack.baudRate, 115200u);
  // The port works on.
  Write("still here");
  EXPECT_TRUE(ServerGets("still here"));
}

TEST_F(Rfc2217Device, ASettingNeverAnsweredIsToldOnceAndThePortWorksOn) {
  // As ser2net does for a port without modem lines: DTR and RTS go unanswered.
  Open(true, [](const ComPortCommand& command) -> std::optional<ComPortCommand> {
    const std::optional<ComPortSetting> setting = SettingOf(command);
    if (setting == ComPortSetting::Dtr || setting == ComPortSetting::Rts) return std::nullopt;
    return command;
  });
  const LineState wanted = Framed(57600, 8, dcb::kNoParity, 0);
  const Outcome unanswered = device_->SetLineState(wanted);
  EXPECT_EQ(NetworkFailureOf(unanswered), NetworkFailure::NoAnswer) << unanswered.Message();
  EXPECT_EQ(unanswered.Message(), "No answer from the server");
  LineState readBack;
  ASSERT_TRUE(device_->GetLineState(readBack).ok());
  EXPECT_EQ(readBack.baudRate, 57600u);

  // Asked again for the same, the server is not asked again and the state is taken.
  const std::size_t before = server_->Commands().size();
  EXPECT_TRUE(device_->SetLineState(wanted).ok());
  LineState faster = wanted;
  faster.baudRate = 115200;
  EXPECT_TRUE(device_->SetLineState(faster).ok());
  ASSERT_TRUE(ServerGetsCommand({cpo::kSetBaudRate, 115200}));
  EXPECT_EQ(server_->Commands().size(), before + 1);
  Write("on");
  EXPECT_TRUE(ServerGets("on"));
}

TEST_F(Rfc2217Device, AServerThatWillNotTakeTheOptionHasNoPortToSet) {
  Open(false);
  const Outcome set = device_->SetLineState(Framed(19200, 8, dcb::kNoParity, 0));
  EXPECT_EQ(set.status, Status::NotSupported);
  EXPECT_EQ(NetworkFailureOf(set), NetworkFailure::NoPortControl);
  std::uint32_t lines = 0;
  EXPECT_EQ(NetworkFailureOf(device_->GetModemLines(lines)), NetworkFailure::NoPortControl);
  EXPECT_EQ(NetworkFailureOf(device_->SetControlLine(ControlLine::Dtr, true)),
            NetworkFailure::NoPortControl);
  EXPECT_TRUE(server_->Commands().empty());
  // The bytes still go both ways.
  Write("plain");
  EXPECT_TRUE(ServerGets("plain"));
  server_->SendData("back");
  EXPECT_EQ(Read(4), "back");
}

TEST_F(Rfc2217Device, ControlLinesBreakAndPurgesGoAsCommands) {
  Open();
  ASSERT_TRUE(device_->SetControlLine(ControlLine::Dtr, false).ok());
  ASSERT_TRUE(device_->SetControlLine(ControlLine::Rts, true).ok());
  ASSERT_TRUE(device_->SetBreak(true).ok());
  ASSERT_TRUE(device_->SetBreak(false).ok());
  ASSERT_TRUE(device_->Purge(kPurgeRxAbort | kPurgeRxClear).ok());
  ASSERT_TRUE(device_->Purge(kPurgeTxClear | kPurgeRxClear).ok());
  ASSERT_TRUE(ServerGetsCommand({cpo::kPurgeData, cpo::kPurgeBoth}));
  const Commands commands = server_->Commands();
  const Commands expected = {
      {cpo::kSetControl, cpo::kDtrOff},      {cpo::kSetControl, cpo::kRtsOn},
      {cpo::kSetControl, cpo::kBreakOn},     {cpo::kSetControl, cpo::kBreakOff},
      {cpo::kPurgeData, cpo::kPurgeReceive}, {cpo::kPurgeData, cpo::kPurgeBoth}};
  ASSERT_GE(commands.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), commands.end() - expected.size()));
}

TEST_F(Rfc2217Device, NoticesAreLineErrorsLineEventsAndModemLines) {
  Open();
  std::uint32_t lines = 99;
  ASSERT_TRUE(device_->GetModemLines(lines).ok());
  ASSERT_TRUE(device_->SetEventMask(kEventErr | kEventRlsd | kEventRing).ok());

  NetworkOperation wait;
  ASSERT_EQ(device_->WaitLineEvent(wait.mask, wait.record).status, Status::Pending);
  server_->SendMessage(cpo::kNotifyLineState, {cpo::kLineParityError | cpo::kLineDataReady});
  ASSERT_TRUE(Collect(wait).ok());
  EXPECT_EQ(wait.mask, kEventErr);
  std::uint32_t errors = 0;
  ASSERT_TRUE(device_->ClearErrors(errors).ok());
  EXPECT_EQ(errors, kErrorRxParity);

  NetworkOperation carrier;
  ASSERT_EQ(device_->WaitLineEvent(carrier.mask, carrier.record).status, Status::Pending);
  server_->SendMessage(cpo::kNotifyModemState,
                       {cpo::kModemDcd | cpo::kModemCts | cpo::kModemDcdDelta});
  ASSERT_TRUE(Collect(carrier).ok());
  EXPECT_EQ(carrier.mask, kEventRlsd);
  ASSERT_TRUE(device_->GetModemLines(lines).ok());
  EXPECT_EQ(lines, kModemRlsd | kModemCts);
}

TEST_F(Rfc2217Device, EveryByteValueAndRunsOfFFPassThroughTheTelnetStream) {
  Open();
  const std::string bytes = AllByteValues() + std::string(1000, '\xFF') + "end";
  Write(bytes);
  EXPECT_TRUE(ServerGets(bytes));

  // From the server, with its messages between the data: only the data comes out.
  server_->SendData(bytes.substr(0, 300));
  server_->SendMessage(cpo::kNotifyModemState, {cpo::kModemDsr});
  server_->SendData(bytes.substr(300));
  EXPECT_EQ(Read(static_cast<std::uint32_t>(bytes.size())), bytes);
}

TEST_F(Rfc2217Device, FlowControlSuspendHoldsOurDataUntilResumed) {
  Open();
  Write("first");
  ASSERT_TRUE(ServerGets("first"));
  server_->SendMessage(cpo::kFlowControlSuspend, {});
  // Once the suspend has come (the answer to a command sent after it shows it), data waits.
  ASSERT_TRUE(device_->SetLineState(Framed(9600, 8, dcb::kNoParity, 0)).ok());
  Write("held");
  EXPECT_FALSE(ServerGets("firstheld", 300ms)) << "sent while suspended";
  server_->SendMessage(cpo::kFlowControlResume, {});
  EXPECT_TRUE(ServerGets("firstheld"));
}

TEST_F(Rfc2217Device, AServerThatClosesFailsTheReadWithItsReason) {
  Open();
  // Everything of ours answered first: a server that closes with bytes of ours unread resets
  // the connection instead.
  ASSERT_TRUE(device_->SetLineState(Framed(9600, 8, dcb::kNoParity, 0)).ok());
  std::string buffer(16, '\0');
  NetworkOperation read;
  ASSERT_EQ(device_->Read(buffer.data(), 16, read.bytes, read.record).status, Status::Pending);
  server_->Close();
  const Outcome ended = Collect(read);
  EXPECT_EQ(NetworkFailureOf(ended), NetworkFailure::ClosedByServer) << ended.Message();
}

}  // namespace
}  // namespace platform
