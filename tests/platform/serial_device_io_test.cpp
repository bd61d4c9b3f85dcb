// Reads, writes, time-outs, purges and cancels on a real pseudo-terminal, and what happens when
// the far end goes away.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "tests/platform/pty_device_fixture.h"

namespace platform {
namespace {

using namespace std::string_literals;

std::string AllByteValues() {
  std::string bytes(256, '\0');
  for (int i = 0; i < 256; ++i)
    bytes[i] = static_cast<char>(i);
  return bytes;
}

constexpr Timeouts kEngineDefault{100, 0, 0, 0, 0};
constexpr Timeouts kWaitForAll{0, 0, 0, 0, 0};

TEST_F(PtyDeviceTest, EveryByteValuePassesBothWays) {
  ASSERT_TRUE(device_->SetTimeouts(kWaitForAll).ok());
  const std::string bytes = AllByteValues();

  OperationRecord write;
  Outcome written = device_->Write(bytes.data(), 256, write.bytes, write.record);
  if (written.status == Status::Pending) written = Collect(write);
  ASSERT_TRUE(written.ok()) << written.Message();
  EXPECT_EQ(write.bytes, 256u);
  EXPECT_EQ(pty_.ReadFromSlave(256), bytes);

  ASSERT_TRUE(pty_.WriteToSlave(bytes));
  OperationRecord read;
  std::string received;
  ASSERT_TRUE(ReadBytes(256, received, read).ok());
  EXPECT_EQ(received, bytes);
}

TEST_F(PtyDeviceTest, EscapesAndZerosPassWithParityCheckingOn) {
  // With parity checking the driver doubles every \377 it receives; the layer undoes that, so
  // the data still arrives as sent, and none of it counts as a line error.
  LineState state;
  ASSERT_TRUE(device_->GetLineState(state).ok());
  state.flags |= dcb::kParity;
  ASSERT_TRUE(device_->SetLineState(state).ok());
  ASSERT_TRUE(device_->SetTimeouts(kWaitForAll).ok());

  const std::string bytes = AllByteValues() + "\377\0X\377\377"s;
  ASSERT_TRUE(pty_.WriteToSlave(bytes));
  OperationRecord read;
  std::string received;
  ASSERT_TRUE(ReadBytes(static_cast<std::uint32_t>(bytes.size()), received, read).ok());
  EXPECT_EQ(received, bytes);
  std::uint32_t errors = 99;
  ASSERT_TRUE(device_->ClearErrors(errors).ok());
  EXPECT_EQ(errors, 0u);
}

TEST_F(PtyDeviceTest, ZeroBytesDroppedWhenAsked) {
  LineState state;
  ASSERT_TRUE(device_->GetLineState(state).ok());
  state.flags |= dcb::kNull;
  ASSERT_TRUE(device_->SetLineState(state).ok());
  ASSERT_TRUE(device_->SetTimeouts(kWaitForAll).ok());
  ASSERT_TRUE(pty_.WriteToSlave("\0a\0\0b\0c"s));
  OperationRecord read;
  std::string received;
  ASSERT_TRUE(ReadBytes(3, received, read).ok());
  EXPECT_EQ(received, "abc");
}

TEST_F(PtyDeviceTest, QueuedBytesAreReadAtOnce) {
  ASSERT_TRUE(device_->SetTimeouts(kEngineDefault).ok());
  ASSERT_TRUE(pty_.WriteToSlave("abc"));
  OperationRecord read;
  std::string received;
  ASSERT_TRUE(ReadBytes(1, received, read).ok());
  EXPECT_EQ(received, "a");
  // "bc" came in the same read from the driver and waits in the layer's queue. Even with the
  // far end gone, they are delivered first, each read done at once.
  pty_.CloseMaster();
  for (const char* expected : {"b", "c"}) {
    char byte = 0;
    const Outcome outcome = device_->Read(&byte, 1, read.bytes, read.record);
    ASSERT_EQ(outcome.status, Status::Ok);
    EXPECT_EQ(read.bytes, 1u);
    EXPECT_EQ(std::string(1, byte), expected);
    // A read done at once leaves its event signalled, and GetResult reports it.
    EXPECT_TRUE(read.event.IsSet());
    std::uint32_t bytes = 0;
    EXPECT_TRUE(device_->GetResult(read.record, bytes, false).ok());
    EXPECT_EQ(bytes, 1u);
  }
  char byte = 0;
  EXPECT_EQ(device_->Read(&byte, 1, read.bytes, read.record).status, Status::Failed);
}

// Bytes the device holds and the layer has not read yet (on a pseudo-terminal the slave's input
// queue); waits until there are `count` of them, since the far end's bytes reach it a moment
// after the write.
bool DeviceHolds(int slave, int count) {
  for (int tries = 0; tries < 1000; ++tries) {
    int waiting = -1;
    if (ioctl(slave, FIONREAD, &waiting) != 0) return false;
    if (waiting == count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Whole reads that the layer's queue holds come in one call, each where a Read would have put it;
// what is less than a read stays for the next Read, and nothing is taken while a read pends.
TEST_F(PtyDeviceTest, QueuedReadsAreTakenTogetherInWholeReads) {
  ASSERT_TRUE(device_->SetTimeouts(kEngineDefault).ok());
  ASSERT_TRUE(pty_.WriteToSlave("abcdefg"));
  ASSERT_TRUE(DeviceHolds(pty_.slave(), 7));
  OperationRecord read;
  std::string received;
  ASSERT_TRUE(ReadBytes(1, received, read).ok());  // brings the rest into the layer's queue
  EXPECT_EQ(received, "a");
  std::string taken(8, '\0');
  ASSERT_EQ(device_->ReadQueued(taken.data(), 2, 5), 4u);
  EXPECT_EQ(taken.substr(0, 4), "bcde");
  EXPECT_EQ(device_->ReadQueued(taken.data(), 4, 8), 0u);
  ASSERT_TRUE(ReadBytes(2, received, read).ok());
  EXPECT_EQ(received, "fg");

  char byte = 0;
  ASSERT_EQ(device_->Read(&byte, 1, read.bytes, read.record).status, Status::Pending);
  ASSERT_TRUE(pty_.WriteToSlave("xy"));
  ASSERT_TRUE(DeviceHolds(pty_.slave(), 2));
  EXPECT_EQ(device_->ReadQueued(taken.data(), 1, 8), 0u);
  ASSERT_TRUE(Collect(read).ok());
  EXPECT_EQ(byte, 'x');
  ASSERT_TRUE(ReadBytes(1, received, read).ok());
  EXPECT_EQ(received, "y");
}

// While reads are served from the layer's queue the device is read ahead, so a far end that
// writes more than the device holds does not wait until the layer's queue runs dry; the bytes
// still come in order.
TEST_F(PtyDeviceTest, TheDeviceIsReadAheadWhileTheQueueServesReads) {
  ASSERT_TRUE(device_->SetTimeouts(kEngineDefault).ok());
  std::string sent;
  for (int i = 0; i < 5000; ++i)
    sent += static_cast<char>('0' + i % 61);
  ASSERT_TRUE(pty_.WriteToSlave(sent.substr(0, 3000)));
  ASSERT_TRUE(DeviceHolds(pty_.slave(), 3000));
  OperationRecord read;
  std::string received;
  ASSERT_TRUE(ReadBytes(1, received, read).ok());
  ASSERT_TRUE(DeviceHolds(pty_.slave(), 0));
  ASSERT_TRUE(pty_.WriteToSlave(sent.substr(3000)));
  ASSERT_TRUE(DeviceHolds(pty_.slave(), 2000));
  // About a thousand one-byte reads from the queue, and the device holds nothing any more.
  for (int i = 0; i < 1100; ++i) {
    char byte = 0;
    ASSERT_EQ(device_->Read(&byte, 1, read.bytes, read.record).status, Status::Ok);
    received += byte;
  }
  int waiting = -1;
  ASSERT_EQ(ioctl(pty_.slave(), FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 0);
  std::string rest;
  ASSERT_TRUE(
      ReadBytes(static_cast<std::uint32_t>(sent.size() - received.size()), rest, read).ok());
  EXPECT_EQ(received + rest, sent);
}

TEST_F(PtyDeviceTest, PendingReadEndsWhenTheDeviceWrites) {
  ASSERT_TRUE(device_->SetTimeouts(kEngineDefault).ok());
  OperationRecord read;
  char byte = 0;
  ASSERT_EQ(device_->Read(&byte, 1, read.bytes, read.record).status, Status::Pending);
  EXPECT_FALSE(read.event.IsSet());
  std::uint32_t bytes = 0;
  EXPECT_EQ(device_->GetResult(read.record, bytes, false).status, Status::Incomplete);

  std::thread farEnd([&] { pty_.WriteToSlave("x"); });
  const Outcome outcome = device_->GetResult(read.record, bytes, true);
  farEnd.join();
  ASSERT_TRUE(outcome.ok()) << outcome.Message();
  EXPECT_EQ(bytes, 1u);
  EXPECT_EQ(byte, 'x');
  EXPECT_TRUE(read.event.IsSet());
}

TEST_F(PtyDeviceTest, IntervalGathersABurstIntoOneRead) {
  ASSERT_TRUE(device_->SetTimeouts(kEngineDefault).ok());
  OperationRecord read;
  std::string buffer(16, '\0');
  ASSERT_EQ(device_->Read(buffer.data(), 16, read.bytes, read.record).status, Status::Pending);
  ASSERT_TRUE(pty_.WriteToSlave("0123456789abcdef"));
  ASSERT_TRUE(Collect(read).ok());
  EXPECT_EQ(read.bytes, 16u);
  EXPECT_EQ(buffer, "0123456789abcdef");
}

TEST_F(PtyDeviceTest, IntervalEndsAShortReadOnceTheLineIsQuiet) {
  ASSERT_TRUE(device_->SetTimeouts(kEngineDefault).ok());
  OperationRecord read;
  std::string buffer(16, '\0');
  ASSERT_EQ(device_->Read(buffer.data(), 16, read.bytes, read.record).status, Status::Pending);
  ASSERT_TRUE(pty_.WriteToSlave("hello"));
  ASSERT_TRUE(Collect(read).ok());
  EXPECT_EQ(read.bytes, 5u);
  EXPECT_EQ(buffer.substr(0, 5), "hello");
}

TEST_F(PtyDeviceTest, TotalTimeoutEndsAReadWithNothing) {
  ASSERT_TRUE(device_->SetTimeouts({0, 10, 20, 0, 0}).ok());
  OperationRecord read;
  std::string received;
  const Outcome outcome = ReadBytes(4, received, read);
  ASSERT_TRUE(outcome.ok()) << outcome.Message();
  EXPECT_EQ(received, "");
}

TEST_F(PtyDeviceTest, ImmediateTimeoutsReturnWhatIsThere) {
  ASSERT_TRUE(device_->SetTimeouts({0xFFFFFFFF, 0, 0, 0, 0}).ok());
  OperationRecord read;
  char buffer[8];
  ASSERT_EQ(device_->Read(buffer, 8, read.bytes, read.record).status, Status::Ok);
  EXPECT_EQ(read.bytes, 0u);
}

TEST_F(PtyDeviceTest, FirstByteTimeoutsWaitForOneByteOnly) {
  ASSERT_TRUE(device_->SetTimeouts({0xFFFFFFFF, 0xFFFFFFFF, 5000, 0, 0}).ok());
  OperationRecord read;
  std::string buffer(8, '\0');
  ASSERT_EQ(device_->Read(buffer.data(), 8, read.bytes, read.record).status, Status::Pending);
  ASSERT_TRUE(pty_.WriteToSlave("z"));
  ASSERT_TRUE(Collect(read).ok());
  EXPECT_EQ(read.bytes, 1u);
  EXPECT_EQ(buffer[0], 'z');
}

TEST_F(PtyDeviceTest, MegabyteWriteCompletesWhole) {
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 7 + i / 251);
  std::optional<std::string> drained;
  std::thread farEnd([&] { drained = pty_.ReadFromSlave(bytes.size(), std::chrono::seconds(60)); });

  OperationRecord write;
  Outcome outcome = device_->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                   write.bytes, write.record);
  if (outcome.status == Status::Pending)
    outcome = device_->GetResult(write.record, write.bytes, true);
  farEnd.join();
  ASSERT_TRUE(outcome.ok()) << outcome.Message();
  EXPECT_EQ(write.bytes, bytes.size());
  ASSERT_TRUE(drained.has_value());
  EXPECT_TRUE(*drained == bytes);
}

// Fills the pseudo-terminal's output, which nobody drains, until a write pends.
Outcome StartStuckWrite(SerialDevice& device, const std::string& bytes, OperationRecord& write) {
  return device.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), write.bytes,
                      write.record);
}

TEST_F(PtyDeviceTest, WriteTimeoutEndsWithWhatWentOut) {
  ASSERT_TRUE(device_->SetTimeouts({0, 0, 0, 0, 50}).ok());
  const std::string bytes(1 << 20, 'w');
  OperationRecord write;
  ASSERT_EQ(StartStuckWrite(*device_, bytes, write).status, Status::Pending);
  const Outcome outcome = Collect(write);
  ASSERT_TRUE(outcome.ok()) << outcome.Message();
  EXPECT_LT(write.bytes, bytes.size());
  EXPECT_EQ(pty_.ReadAvailable().size(), write.bytes);
}

TEST_F(PtyDeviceTest, PurgeFromAnotherThreadAbortsThePendingRead) {
  OperationRecord read;
  char byte = 0;
  ASSERT_EQ(device_->Read(&byte, 1, read.bytes, read.record).status, Status::Pending);
  std::thread owner([&] { device_->Purge(kPurgeRxAbort | kPurgeRxClear); });
  std::uint32_t bytes = 0;
  const Outcome outcome = device_->GetResult(read.record, bytes, true);
  owner.join();
  EXPECT_EQ(outcome.status, Status::Aborted);

  // The purge ended that read only: the next one reads as usual.
  ASSERT_TRUE(pty_.WriteToSlave("y"));
  std::string received;
  ASSERT_TRUE(ReadBytes(1, received, read).ok());
  EXPECT_EQ(received, "y");
}

TEST_F(PtyDeviceTest, PurgeWhileNothingPendsSparesTheNextRead) {
  ASSERT_TRUE(device_->Purge(kPurgeRxAbort | kPurgeTxAbort).ok());
  OperationRecord read;
  char byte = 0;
  ASSERT_EQ(device_->Read(&byte, 1, read.bytes, read.record).status, Status::Pending);
  ASSERT_TRUE(pty_.WriteToSlave("k"));
  ASSERT_TRUE(Collect(read).ok());
  EXPECT_EQ(byte, 'k');
}

TEST_F(PtyDeviceTest, PurgeFromAnotherThreadAbortsThePendingWrite) {
  const std::string bytes(1 << 20, 'w');
  OperationRecord write;
  ASSERT_EQ(StartStuckWrite(*device_, bytes, write).status, Status::Pending);
  std::thread owner([&] { device_->Purge(kPurgeTxAbort | kPurgeTxClear); });
  std::uint32_t written = 0;
  const Outcome outcome = device_->GetResult(write.record, written, true);
  owner.join();
  EXPECT_EQ(outcome.status, Status::Aborted);
  EXPECT_LT(written, bytes.size());
}

TEST_F(PtyDeviceTest, PurgeClearEmptiesTheLayersQueue) {
  ASSERT_TRUE(pty_.WriteToSlave("abc"));
  OperationRecord read;
  std::string received;
  ASSERT_TRUE(ReadBytes(1, received, read).ok());
  ASSERT_EQ(received, "a");
  ASSERT_TRUE(device_->Purge(kPurgeRxClear).ok());
  char byte = 0;
  ASSERT_EQ(device_->Read(&byte, 1, read.bytes, read.record).status, Status::Pending);
  ASSERT_TRUE(pty_.WriteToSlave("z"));
  ASSERT_TRUE(Collect(read).ok());
  EXPECT_EQ(byte, 'z');
}

TEST_F(PtyDeviceTest, CancelEndsThePendingRead) {
  OperationRecord read;
  char byte = 0;
  ASSERT_EQ(device_->Read(&byte, 1, read.bytes, read.record).status, Status::Pending);
  ASSERT_TRUE(device_->Cancel(read.record).ok());
  std::uint32_t bytes = 7;
  EXPECT_EQ(device_->GetResult(read.record, bytes, true).status, Status::Aborted);
  EXPECT_EQ(bytes, 0u);
  EXPECT_TRUE(read.event.IsSet());
  EXPECT_TRUE(device_->Cancel(read.record).ok());  // nothing pending any more
}

TEST_F(PtyDeviceTest, FarEndClosedFailsThePendingRead) {
  OperationRecord read;
  char byte = 0;
  ASSERT_EQ(device_->Read(&byte, 1, read.bytes, read.record).status, Status::Pending);
  pty_.CloseMaster();
  const Outcome outcome = Collect(read);
  EXPECT_EQ(outcome.status, Status::Failed) << outcome.Message();
  EXPECT_NE(outcome.systemCode, 0);
  // And every read after it, at once.
  EXPECT_EQ(device_->Read(&byte, 1, read.bytes, read.record).status, Status::Failed);
}

TEST_F(PtyDeviceTest, FarEndClosedFailsThePendingWrite) {
  const std::string bytes(1 << 20, 'w');
  OperationRecord write;
  ASSERT_EQ(StartStuckWrite(*device_, bytes, write).status, Status::Pending);
  pty_.CloseMaster();
  const Outcome outcome = Collect(write);
  EXPECT_EQ(outcome.status, Status::Failed) << outcome.Message();
  EXPECT_NE(outcome.systemCode, 0);
  EXPECT_EQ(StartStuckWrite(*device_, "x", write).status, Status::Failed);
}

TEST_F(PtyDeviceTest, FarEndClosedFailsALineEventWaitWithoutARead) {
  ASSERT_TRUE(device_->SetEventMask(kEventErr | kEventRlsd | kEventRing).ok());
  OperationRecord wait;
  std::uint32_t events = 0;
  ASSERT_EQ(device_->WaitLineEvent(events, wait.record).status, Status::Pending);
  pty_.CloseMaster();
  EXPECT_EQ(Collect(wait).status, Status::Failed);
}

TEST_F(PtyDeviceTest, QueuedBytesEndALongReadAfterTheHangUp) {
  // The kernel drops what its own buffer held when the far end hangs up; what the layer had
  // taken already is delivered, and a read that wanted more ends with it rather than failing.
  ASSERT_TRUE(device_->SetTimeouts(kWaitForAll).ok());
  ASSERT_TRUE(pty_.WriteToSlave("last words"));
  OperationRecord read;
  std::string received;
  ASSERT_TRUE(ReadBytes(1, received, read).ok());
  pty_.CloseMaster();
  const Outcome outcome = ReadBytes(64, received, read);
  ASSERT_TRUE(outcome.ok()) << outcome.Message();
  EXPECT_EQ(received, "ast words");
  EXPECT_EQ(ReadBytes(1, received, read).status, Status::Failed);
}

TEST_F(PtyDeviceTest, LineEventWaitStaysPendingOnAPseudoTerminal) {
  ASSERT_TRUE(device_->SetEventMask(kEventErr | kEventRlsd | kEventRing).ok());
  OperationRecord wait, read;
  std::uint32_t events = 0;
  ASSERT_EQ(device_->WaitLineEvent(events, wait.record).status, Status::Pending);
  // Data moves, but no line event comes of it.
  char byte = 0;
  ASSERT_EQ(device_->Read(&byte, 1, read.bytes, read.record).status, Status::Pending);
  ASSERT_TRUE(pty_.WriteToSlave("d"));
  Event* const both[] = {&wait.event, &read.event};
  EXPECT_TRUE(WaitForAny(both, kPatienceMs).signalled(1));
  std::uint32_t bytes = 0;
  EXPECT_EQ(device_->GetResult(wait.record, bytes, false).status, Status::Incomplete);
  EXPECT_FALSE(wait.event.IsSet());

  ASSERT_TRUE(device_->Cancel(wait.record).ok());
  EXPECT_EQ(device_->GetResult(wait.record, bytes, true).status, Status::Aborted);
  EXPECT_EQ(events, 0u);
}

TEST_F(PtyDeviceTest, LineEventWaitWithoutAMaskFails) {
  ASSERT_TRUE(device_->SetEventMask(0).ok());
  OperationRecord wait;
  std::uint32_t events = 0;
  EXPECT_EQ(device_->WaitLineEvent(events, wait.record).status, Status::Failed);
}

TEST_F(PtyDeviceTest, RecordOfNoOperationIsNoResult) {
  OperationRecord unused;
  std::uint32_t bytes = 0;
  EXPECT_EQ(device_->GetResult(unused.record, bytes, true).status, Status::Failed);
}

}  // namespace
}  // namespace platform
