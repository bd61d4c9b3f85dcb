// The serial device layer under Wine against a real line: a COM port mapped onto one end of a
// pseudo-terminal pair, with the test holding the other end as the device.
#include "platform/serial_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/event.h"
#include "platform/wait.h"
#include "platform/win32/windows_headers.h"
#include "tests/support/peer_device.h"
#include "tests/support/test_port.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using test_support::PeerDevice;

constexpr std::uint32_t kGenerousMs = 10000;

std::string AllByteValues() {
  std::string bytes;
  for (int value = 0; value < 256; ++value)
    bytes.push_back(static_cast<char>(value));
  return bytes;
}

// Ends and collects whatever a failed assertion left running on the record, before the record
// and its buffer go; after a normal end there is nothing left and this costs nothing.
class SettleOnExit {
 public:
  SettleOnExit(SerialDevice& device, AsyncRecord& record) : device_(device), record_(record) {}
  ~SettleOnExit() {
    std::uint32_t ignored = 0;
    device_.Cancel(record_);
    device_.GetResult(record_, ignored, true);
  }

 private:
  SerialDevice& device_;
  AsyncRecord& record_;
};

class SerialDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto port = test_support::FindTestPort();
    if (!port) GTEST_SKIP() << "TERMINAL_TEST_COM_PORT and TERMINAL_TEST_PEER_PATH name no line";
    portName_ = port->portName;

    OpenResult opened = OpenSerialDevice(portName_);
    ASSERT_NE(opened.device, nullptr) << portName_ << ": " << opened.failure.Message();
    device_ = std::move(opened.device);
    LineState state;
    ASSERT_TRUE(device_->GetLineState(state).ok());
    state.baudRate = 115200;
    state.flags = dcb::kBinary;  // no flow control, no byte replaced or dropped
    state.byteSize = 8;
    state.parity = dcb::kNoParity;
    state.stopBits = dcb::kOneStopBit;
    ASSERT_TRUE(device_->SetLineState(state).ok());
    // A read ends 20 ms after the last byte, or when its buffer is full.
    ASSERT_TRUE(device_->SetTimeouts(Timeouts{.readInterval = 20}).ok());
    ASSERT_TRUE(device_->Purge(kPurgeRxClear | kPurgeTxClear).ok());

    std::string error;
    peer_ = PeerDevice::Open(port->peerPath, &error);
    ASSERT_NE(peer_, nullptr) << error;
    peer_->Discard();

    auto event = Event::Create(false);
    ASSERT_TRUE(event.has_value());
    readEvent_.emplace(std::move(*event));
  }

  // Reads until `count` bytes have come (any number per read) or a read fails.
  std::string ReadFromDevice(std::size_t count, std::uint32_t readSize) {
    std::string received;
    std::string buffer(readSize, '\0');
    AsyncRecord record(*readEvent_);
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (received.size() < count && std::chrono::steady_clock::now() < end) {
      std::uint32_t got = 0;
      Outcome outcome = device_->Read(buffer.data(), readSize, got, record);
      if (outcome.status == Status::Pending) {
        Event* events[] = {&*readEvent_};
        if (!WaitForAny(events, kGenerousMs).signalled(0)) {
          device_->Cancel(record);
          device_->GetResult(record, got, true);
          break;
        }
        outcome = device_->GetResult(record, got, false);
      }
      if (!outcome.ok()) {
        ADD_FAILURE() << "read failed: " << outcome.Message();
        break;
      }
      received.append(buffer.data(), got);
    }
    return received;
  }

  std::string portName_;
  std::unique_ptr<SerialDevice> device_;
  std::unique_ptr<PeerDevice> peer_;
  std::optional<Event> readEvent_;
};

TEST_F(SerialDeviceTest, IsACharacterDeviceWhoseQueuesCanBeSized) {
  EXPECT_TRUE(device_->IsCharacterDevice());
  EXPECT_TRUE(device_->SetupQueues(4096, 4096).ok());
  std::uint32_t errors = 0xFFFF;
  EXPECT_TRUE(device_->ClearErrors(errors).ok());
  EXPECT_EQ(errors, 0u);
}

// A pseudo-terminal keeps 8 data bits and no parity whatever it is told (the kernel forces them),
// so only the rate and the stop bits can show here that the state reaches the device.
TEST_F(SerialDeviceTest, LineStateWrittenIsReadBack) {
  LineState state;
  ASSERT_TRUE(device_->GetLineState(state).ok());
  state.baudRate = 19200;
  state.stopBits = dcb::kTwoStopBits;
  ASSERT_TRUE(device_->SetLineState(state).ok());

  LineState back;
  ASSERT_TRUE(device_->GetLineState(back).ok());
  EXPECT_EQ(back.baudRate, 19200u);
  EXPECT_EQ(back.stopBits, dcb::kTwoStopBits);
  EXPECT_EQ(back.flags & dcb::kBinary, dcb::kBinary);

  state.baudRate = 57600;
  state.stopBits = dcb::kOneStopBit;
  ASSERT_TRUE(device_->SetLineState(state).ok());
  ASSERT_TRUE(device_->GetLineState(back).ok());
  EXPECT_EQ(back.baudRate, 57600u);
  EXPECT_EQ(back.stopBits, dcb::kOneStopBit);
}

TEST_F(SerialDeviceTest, EveryByteValuePassesFromDeviceToPeer) {
  const std::string bytes = AllByteValues();
  auto event = Event::Create(false);
  ASSERT_TRUE(event.has_value());
  AsyncRecord record(*event);
  std::uint32_t written = 0;
  Outcome outcome = device_->Write(bytes.data(), 256, written, record);
  if (outcome.status == Status::Pending) outcome = device_->GetResult(record, written, true);
  ASSERT_TRUE(outcome.ok()) << outcome.Message();
  EXPECT_EQ(written, 256u);

  EXPECT_EQ(peer_->Read(256, 10s), bytes);
}

TEST_F(SerialDeviceTest, EveryByteValuePassesFromPeerToDevice) {
  const std::string bytes = AllByteValues();
  ASSERT_TRUE(peer_->Write(bytes));
  EXPECT_EQ(ReadFromDevice(256, 512), bytes);
}

// The receive worker's default: one byte per read, each its own completion, in order.
TEST_F(SerialDeviceTest, OneByteReadsDeliverBytesInOrder) {
  constexpr char kBytes[] = "\x00\x11\x13\xff one byte at a time";
  const std::string sent(kBytes, sizeof kBytes - 1);
  ASSERT_TRUE(peer_->Write(sent));
  EXPECT_EQ(ReadFromDevice(sent.size(), 1), sent);
}

TEST_F(SerialDeviceTest, ReadGoesPendingAndCompletesWhenTheDeviceSends) {
  AsyncRecord record(*readEvent_);
  readEvent_->Set();  // starting the read must reset it
  char buffer[16] = {};
  SettleOnExit settle(*device_, record);
  std::uint32_t got = 0;
  ASSERT_EQ(device_->Read(buffer, sizeof buffer, got, record).status, Status::Pending);
  EXPECT_FALSE(readEvent_->IsSet());
  EXPECT_EQ(device_->GetResult(record, got, false).status, Status::Incomplete);

  ASSERT_TRUE(peer_->Write("hello"));
  Event* events[] = {&*readEvent_};
  ASSERT_TRUE(WaitForAny(events, kGenerousMs).signalled(0));
  const Outcome outcome = device_->GetResult(record, got, false);
  ASSERT_TRUE(outcome.ok()) << outcome.Message();
  ASSERT_GE(got, 1u);
  const std::string first(buffer, got);
  EXPECT_EQ(first + ReadFromDevice(5 - got, 16), "hello");
}

// A read that its total time-out ends is done, with what came by then (nothing, or less than
// asked): the receive worker reads on after it. Wine fails such a read with ERROR_TIMEOUT, which
// must not read as a lost port.
TEST_F(SerialDeviceTest, ReadThatItsTimeOutEndsIsDoneWithWhatCame) {
  ASSERT_TRUE(device_->SetTimeouts(Timeouts{.readTotalConstant = 100}).ok());
  for (const std::string sent : {"", "hi"}) {
    SCOPED_TRACE("sent \"" + sent + "\"");
    if (!sent.empty()) {
      ASSERT_TRUE(peer_->Write(sent));
    }
    std::this_thread::sleep_for(50ms);  // what the device sent is there before the read
    AsyncRecord record(*readEvent_);
    char buffer[16] = {};
    std::uint32_t got = 0;
    Outcome outcome = device_->Read(buffer, sizeof buffer, got, record);
    if (outcome.status == Status::Pending) outcome = device_->GetResult(record, got, true);
    ASSERT_TRUE(outcome.ok()) << outcome.Message();
    EXPECT_EQ(std::string(buffer, got), sent);
  }
}

TEST_F(SerialDeviceTest, WriteOfOneMegabyteCompletesWhole) {
  std::string data(1 << 20, '\0');
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  std::string received;
  std::thread reader([&] { received = peer_->Read(data.size(), 60s); });

  auto event = Event::Create(false);
  ASSERT_TRUE(event.has_value());
  AsyncRecord record(*event);
  std::uint32_t written = 0;
  Outcome outcome =
      device_->Write(data.data(), static_cast<std::uint32_t>(data.size()), written, record);
  if (outcome.status == Status::Pending) outcome = device_->GetResult(record, written, true);
  reader.join();
  ASSERT_TRUE(outcome.ok()) << outcome.Message();
  EXPECT_EQ(written, data.size());
  EXPECT_TRUE(received == data) << "received " << received.size() << " bytes, not the same";
}

TEST_F(SerialDeviceTest, CancelEndsAPendingReadAsAborted) {
  AsyncRecord record(*readEvent_);
  char buffer[8];
  SettleOnExit settle(*device_, record);
  std::uint32_t got = 0;
  ASSERT_EQ(device_->Read(buffer, sizeof buffer, got, record).status, Status::Pending);
  EXPECT_TRUE(device_->Cancel(record).ok());
  const Outcome outcome = device_->GetResult(record, got, true);
  EXPECT_EQ(outcome.status, Status::Aborted) << outcome.Message();
  EXPECT_EQ(outcome.systemCode, ERROR_OPERATION_ABORTED);
  EXPECT_TRUE(readEvent_->IsSet());
  // Nothing pending any more: cancelling again is no error.
  EXPECT_TRUE(device_->Cancel(record).ok());
}

// What the close of the port relies on: a receive-side abort purge from another thread ends the
// read that the receive worker has pending.
TEST_F(SerialDeviceTest, ReceiveAbortPurgeFromAnotherThreadEndsAPendingRead) {
  AsyncRecord record(*readEvent_);
  char buffer[8];
  SettleOnExit settle(*device_, record);
  std::uint32_t got = 0;
  ASSERT_EQ(device_->Read(buffer, sizeof buffer, got, record).status, Status::Pending);
  std::thread owner([&] { device_->Purge(kPurgeRxAbort | kPurgeRxClear); });
  owner.join();
  Event* events[] = {&*readEvent_};
  ASSERT_TRUE(WaitForAny(events, kGenerousMs).signalled(0)) << "the purge left the read pending";
  EXPECT_EQ(device_->GetResult(record, got, true).status, Status::Aborted);

  // The device goes on working after the purge.
  ASSERT_TRUE(peer_->Write("after"));
  EXPECT_EQ(ReadFromDevice(5, 16), "after");
}

TEST_F(SerialDeviceTest, TransmitAbortPurgeLeavesAPendingReadRunning) {
  AsyncRecord record(*readEvent_);
  char buffer[8] = {};
  SettleOnExit settle(*device_, record);
  std::uint32_t got = 0;
  ASSERT_EQ(device_->Read(buffer, sizeof buffer, got, record).status, Status::Pending);
  EXPECT_TRUE(device_->Purge(kPurgeTxAbort | kPurgeTxClear).ok());
  ASSERT_TRUE(peer_->Write("x"));
  Event* events[] = {&*readEvent_};
  ASSERT_TRUE(WaitForAny(events, kGenerousMs).signalled(0));
  const Outcome outcome = device_->GetResult(record, got, false);
  EXPECT_TRUE(outcome.ok()) << outcome.Message();
  EXPECT_EQ(std::string(buffer, got), "x");
}

// Wine cannot watch carrier detect or ring on a pseudo-terminal and says so at once; the engine
// then keeps data flowing without line events.
TEST_F(SerialDeviceTest, LineEventWaitOnAPseudoTerminalIsNotSupported) {
  ASSERT_TRUE(device_->SetEventMask(kEventRlsd | kEventErr | kEventRing).ok());
  auto event = Event::Create(false);
  ASSERT_TRUE(event.has_value());
  AsyncRecord record(*event);
  std::uint32_t mask = 0;
  SettleOnExit settle(*device_, record);
  const Outcome outcome = device_->WaitLineEvent(mask, record);
  EXPECT_EQ(outcome.status, Status::NotSupported) << outcome.Message();
  EXPECT_EQ(outcome.systemCode, ERROR_NOT_SUPPORTED);
}

// A USB adapter pulled out: the pending read fails, and so does every read after it, rather
// than completing empty again and again.
TEST_F(SerialDeviceTest, DeviceVanishingFailsThePendingReadAndTheNext) {
  const auto port = test_support::FindTestPort();
  ASSERT_TRUE(port.has_value());
  if (port->cutPath.empty()) GTEST_SKIP() << "TERMINAL_TEST_LINE_CUT names no way to cut the line";
  AsyncRecord record(*readEvent_);
  char buffer[8];
  SettleOnExit settle(*device_, record);
  std::uint32_t got = 0;
  ASSERT_EQ(device_->Read(buffer, sizeof buffer, got, record).status, Status::Pending);
  peer_.reset();
  ASSERT_TRUE(test_support::CutTestLine(*port));
  Event* events[] = {&*readEvent_};
  ASSERT_TRUE(WaitForAny(events, 20000).signalled(0)) << "the read stayed pending";
  const Outcome outcome = device_->GetResult(record, got, true);
  EXPECT_EQ(outcome.status, Status::Failed) << outcome.Message();
  EXPECT_NE(outcome.systemCode, 0);

  Outcome next = device_->Read(buffer, sizeof buffer, got, record);
  if (next.status == Status::Pending) {
    ASSERT_TRUE(WaitForAny(events, 20000).signalled(0)) << "the next read stayed pending";
    next = device_->GetResult(record, got, true);
  }
  EXPECT_EQ(next.status, Status::Failed) << next.Message();
}

TEST_F(SerialDeviceTest, PortIsOpenedByOneHandleAtATime) {
  const OpenResult second = OpenSerialDevice(portName_);
  EXPECT_EQ(second.device, nullptr);
  EXPECT_EQ(second.failure.status, Status::Failed);
  EXPECT_EQ(second.failure.systemCode, ERROR_ACCESS_DENIED) << second.failure.Message();

  // The same name in other letters is the same port.
  std::string lower = portName_;
  for (char& c : lower)
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(OpenSerialDevice(lower).device, nullptr);

  device_.reset();
  const OpenResult again = OpenSerialDevice(portName_);
  EXPECT_NE(again.device, nullptr) << "closing did not free the port: " << again.failure.Message();
}

TEST(SerialDeviceOpenTest, MissingPortFailsWithTheSystemsCode) {
  const OpenResult opened = OpenSerialDevice("COM231");
  EXPECT_EQ(opened.device, nullptr);
  EXPECT_EQ(opened.failure.status, Status::Failed);
  EXPECT_EQ(opened.failure.systemCode, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(opened.failure.Message(), SystemErrorText(ERROR_FILE_NOT_FOUND));
}

TEST(SerialDeviceOpenTest, NameWithAZeroByteIsRefused) {
  using namespace std::string_view_literals;
  const OpenResult opened = OpenSerialDevice("COM1\0COM5"sv);
  EXPECT_EQ(opened.device, nullptr);
  EXPECT_EQ(opened.failure.status, Status::Failed);
  EXPECT_EQ(opened.failure.systemCode, ERROR_INVALID_NAME);
}

}  // namespace
}  // namespace platform
