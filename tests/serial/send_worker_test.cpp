// The send worker and SendData against the scripted device: order, partial and empty writes,
// the empty-queue announcement, failures, and what becomes of blocks that are never written.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/serial/case_name.h"
#include "tests/serial/fake_comm_fixture.h"

namespace serial_test {
namespace {

using platform::Outcome;
using platform::Status;
using serial::COMM_REQUEST_HANGUP;
using serial::COMM_SEND_EMPTY;

class SendWorker : public FakeCommTest {
 protected:
  static std::string Pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
      s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
  }
};

TEST_F(SendWorker, AnnouncesItsEmptyQueueOnceAtStart) {
  OpenAndSettle();
  PumpFor(*comm, 100ms);
  EXPECT_EQ(log.notices, (std::vector<Notice>{{COMM_SEND_EMPTY, 0, {}}}));
}

TEST_F(SendWorker, RequestsQueuedTogetherAreWrittenInOrderThenOneAnnouncement) {
  line->SetWritesPend(true);
  OpenAndSettle();
  ASSERT_TRUE(comm->SendData("first ", 6));
  ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.WritePendingLocked(); }));
  ASSERT_TRUE(comm->SendData("second", 6));
  ASSERT_TRUE(line->CompleteWrite(6));
  ASSERT_TRUE(line->CompleteWrite(6));
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.Count(COMM_SEND_EMPTY) == 2; }));
  PumpFor(*comm, 100ms);
  EXPECT_EQ(line->Written(), "first second");
  EXPECT_EQ(log.Count(COMM_SEND_EMPTY), 2);  // the start, then once for both requests
}

TEST_F(SendWorker, EachDrainedRunIsAnnounced) {
  OpenAndSettle();
  for (int run = 0; run < 3; ++run) {
    ASSERT_TRUE(comm->SendData("ab", 2));
    ASSERT_TRUE(PumpUntil(*comm, [&] { return log.Count(COMM_SEND_EMPTY) == run + 2; }));
  }
  EXPECT_EQ(line->Written(), "ababab");
}

TEST_F(SendWorker, PartialWritesGoOnFromWhereTheDeviceStopped) {
  const std::string data = Pattern(10);
  for (int i = 0; i < 4; ++i)
    line->ScriptWrite({Outcome::Success(), 3});
  OpenAndSettle();
  ASSERT_TRUE(comm->SendData(data.data(), data.size()));
  ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.WrittenSizeLocked() == 10; }));
  EXPECT_EQ(line->Written(), data);
  const auto calls = line->WriteCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].offered, data);
  EXPECT_EQ(calls[1].offered, data.substr(3));
  EXPECT_EQ(calls[3].offered, data.substr(9));
}

TEST_F(SendWorker, AWriteThatTookNothingIsTriedAgainWithTheSameBytes) {
  line->SetWritesPend(true);
  OpenAndSettle();
  ASSERT_TRUE(comm->SendData("abcd", 4));
  ASSERT_TRUE(line->CompleteWrite(0));  // a write time-out
  ASSERT_TRUE(line->CompleteWrite(0));
  ASSERT_TRUE(line->CompleteWrite(1));
  ASSERT_TRUE(line->CompleteWrite(3));
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.Count(COMM_SEND_EMPTY) == 2; }));
  EXPECT_EQ(line->Written(), "abcd");
  const auto calls = line->WriteCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].offered, "abcd");
  EXPECT_EQ(calls[1].offered, "abcd");
  EXPECT_EQ(calls[2].offered, "abcd");
  EXPECT_EQ(calls[3].offered, "bcd");
}

TEST_F(SendWorker, AnyLengthIsQueuedWholeInOneRequest) {
  // Lengths past 16 bits are not cut: 65536 and 70000 go out whole.
  OpenAndSettle();
  for (const std::size_t length : {std::size_t{65535}, std::size_t{65536}, std::size_t{70000}}) {
    const std::string data = Pattern(length);
    const std::size_t before = line->Written().size();
    ASSERT_TRUE(comm->SendData(data.data(), data.size())) << length;
    ASSERT_TRUE(line->WaitUntil(
        [&](const FakeLine& l) { return l.WrittenSizeLocked() == before + length; }));
    EXPECT_EQ(line->Written().substr(before), data);
  }
  EXPECT_EQ(line->WriteCalls().size(), 3u);  // one request, one write each
}

TEST_F(SendWorker, OutputSendsTheWholeText) {
  OpenAndSettle();
  const std::string text = Pattern(70000);
  comm->SetOutput(text);
  EXPECT_EQ(comm->Output(), text);
  ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.WrittenSizeLocked() == 70000; }));
  EXPECT_EQ(line->Written(), text);
  comm->SetOutput("");
  EXPECT_EQ(comm->Output(), "");
  PumpFor(*comm, 100ms);
  EXPECT_EQ(line->WriteCalls().size(), 1u);
}

TEST_F(SendWorker, SendDataRefusesWhatItCannotQueue) {
  EXPECT_FALSE(comm->SendData("x", 1));  // closed
  comm->SetOutput("closed");             // dropped quietly
  EXPECT_EQ(comm->Output(), "closed");
  OpenAndSettle();
  EXPECT_FALSE(comm->SendData("x", 0));
  EXPECT_FALSE(comm->SendData(nullptr, 3));
  comm->ClosePort();
  EXPECT_FALSE(comm->SendData("x", 1));
  EXPECT_TRUE(line->WriteCalls().empty());
}

TEST_F(SendWorker, CloseWhileAWriteIsPendingEndsItAndReleasesTheBlock) {
  line->SetWritesPend(true);
  OpenAndSettle();
  ASSERT_TRUE(comm->SendData("stuck", 5));
  ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.WritePendingLocked(); }));
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(comm->SendData("queued", 6));  // never written
  comm->ClosePort();
  PumpFor(*comm, 100ms);
  EXPECT_EQ(log.Count(COMM_SEND_EMPTY), 1);
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 0);
  EXPECT_EQ(line->WriteCalls().size(), 1u);
  EXPECT_EQ(line->UncollectedAtClose(), 0);
  EXPECT_EQ(line->StrayResults(), 0);
  // Blocks: the pending one and the five queued ones are released (AddressSanitizer's leak
  // check fails the run otherwise).
}

// What waits in the send queue: every byte SendData took, less what the device took, partial
// writes included; nothing while closed, and nothing after a close that dropped what waited.
TEST_F(SendWorker, SendQueueBytesCountsWhatTheDeviceHasNotTakenYet) {
  EXPECT_EQ(comm->SendQueueBytes(), 0u);
  line->SetWritesPend(true);
  OpenAndSettle();
  EXPECT_EQ(comm->SendQueueBytes(), 0u);
  ASSERT_TRUE(comm->SendData("first ", 6));
  ASSERT_TRUE(comm->SendData("second!", 7));
  EXPECT_EQ(comm->SendQueueBytes(), 13u);
  const auto waiting = [&](std::size_t bytes) {
    return PumpUntil(*comm, [&] { return comm->SendQueueBytes() == bytes; });
  };
  ASSERT_TRUE(line->CompleteWrite(2));  // partial: the rest of "first " is written again
  EXPECT_TRUE(waiting(11));
  ASSERT_TRUE(line->CompleteWrite(4));
  EXPECT_TRUE(waiting(7));
  ASSERT_TRUE(comm->SendData("x", 1));  // queued while the device is behind
  EXPECT_EQ(comm->SendQueueBytes(), 8u);
  ASSERT_TRUE(line->CompleteWrite(7));
  ASSERT_TRUE(line->CompleteWrite(1));
  EXPECT_TRUE(waiting(0));
  EXPECT_EQ(line->Written(), "first second!x");

  ASSERT_TRUE(comm->SendData("stuck", 5));
  ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.WritePendingLocked(); }));
  ASSERT_TRUE(comm->SendData("queued", 6));
  EXPECT_EQ(comm->SendQueueBytes(), 11u);
  comm->ClosePort();
  EXPECT_EQ(comm->SendQueueBytes(), 0u);
  OpenAndSettle();  // a new open starts from nothing
  EXPECT_EQ(comm->SendQueueBytes(), 0u);
  ASSERT_TRUE(comm->SendData("ab", 2));
  EXPECT_EQ(comm->SendQueueBytes(), 2u);
}

// A clear drops the write under way (ended, not failed: no hang-up) and what waits behind it;
// sends after the clear go as usual, the queue's count falls to what they hold, and the queue is
// announced empty once they are written.
TEST_F(SendWorker, ClearSendQueueDropsWhatWaitsAndLaterSendsGo) {
  line->SetWritesPend(true);
  OpenAndSettle();
  comm->ClearSendQueue();  // nothing queued: nothing happens
  ASSERT_TRUE(comm->SendData("head", 4));
  ASSERT_TRUE(line->CompleteWrite(4));
  ASSERT_TRUE(comm->SendData("stuck", 5));
  ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.WritePendingLocked(); }));
  ASSERT_TRUE(comm->SendData("queued", 6));
  ASSERT_TRUE(comm->SendData("too", 3));
  EXPECT_EQ(comm->SendQueueBytes(), 14u);

  comm->ClearSendQueue();
  EXPECT_TRUE(PumpUntil(*comm, [&] { return comm->SendQueueBytes() == 0; }));
  // The worker may end the write itself as well, when it saw the clear's mark first.
  const std::vector<std::uint32_t> purges = line->Purges();
  EXPECT_NE(
      std::find(purges.begin(), purges.end(), platform::kPurgeTxAbort | platform::kPurgeTxClear),
      purges.end());

  ASSERT_TRUE(comm->SendData("after", 5));
  EXPECT_EQ(comm->SendQueueBytes(), 5u);
  ASSERT_TRUE(line->CompleteWrite(5));
  EXPECT_TRUE(PumpUntil(*comm, [&] { return comm->SendQueueBytes() == 0; }));
  EXPECT_EQ(line->Written(), "headafter");
  PumpFor(*comm, 50ms);
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 0);
  EXPECT_TRUE(comm->SendData("still", 5));  // the worker goes on
  comm->ClosePort();
  EXPECT_EQ(line->UncollectedAtClose(), 0);
}

// A clear that comes just before a write starts finds nothing pending to end; the write that
// then starts must still be ended, not left waiting for a line that may never take it.
TEST_F(SendWorker, ClearJustBeforeAWriteStartsEndsThatWrite) {
  line->SetWritesPend(true);
  OpenAndSettle();
  line->ScriptWrite({.outcome = Outcome::Of(Status::Pending), .held = true});
  ASSERT_TRUE(comm->SendData("dropped", 7));
  ASSERT_TRUE(comm->SendData("too", 3));
  ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.WriteHeldLocked(); }));

  comm->ClearSendQueue();
  line->ReleaseHeldWrite();
  EXPECT_TRUE(PumpUntil(*comm, [&] { return comm->SendQueueBytes() == 0; }));
  EXPECT_EQ(line->WriteCalls().size(), 1u);  // the request behind it never reached the device
  EXPECT_EQ(line->Written(), "");

  ASSERT_TRUE(comm->SendData("after", 5));  // the worker goes on
  ASSERT_TRUE(line->CompleteWrite(5));
  EXPECT_TRUE(PumpUntil(*comm, [&] { return comm->SendQueueBytes() == 0; }));
  EXPECT_EQ(line->Written(), "after");
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 0);
  comm->ClosePort();
  EXPECT_EQ(line->UncollectedAtClose(), 0);
}

enum class WriteFailure { AtOnce, Completion };

struct SendFailureCase {
  const char* what;
  WriteFailure point;
  Status status;
  int hangups;
};

class SendFailures : public FakeCommTest, public ::testing::WithParamInterface<SendFailureCase> {};

TEST_P(SendFailures, EndTheWorkerAndLaterSendsAreRefused) {
  const SendFailureCase& c = GetParam();
  const Outcome failure = Outcome::Of(c.status, 5);
  if (c.point == WriteFailure::AtOnce)
    line->ScriptWrite({failure, 0});
  else
    line->ScriptWrite({Outcome::Of(Status::Pending), 0});
  OpenAndSettle();
  ASSERT_TRUE(comm->SendData("doomed", 6));
  if (c.point == WriteFailure::Completion) {
    ASSERT_TRUE(line->CompleteWrite(0, failure));
  }
  ASSERT_TRUE(SendWorkerEnded());
  PumpUntil(*comm, [&] { return log.Count(COMM_REQUEST_HANGUP) >= c.hangups; });
  PumpFor(*comm, 100ms);
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), c.hangups);
  EXPECT_EQ(log.Count(COMM_SEND_EMPTY), 1);
  // The worker is gone: its queue refuses, and the refused copy is released.
  EXPECT_FALSE(comm->SendData("late", 4));
  EXPECT_TRUE(comm->PortOpen());
  // The receive side still works.
  line->Receive("r");
  EXPECT_TRUE(PumpUntil(*comm, [&] { return log.received == "r"; }));
  comm->ClosePort();
  EXPECT_EQ(line->UncollectedAtClose(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SendFailures,
    ::testing::Values(
        SendFailureCase{"write on a closed handle", WriteFailure::AtOnce, Status::InvalidHandle, 0},
        SendFailureCase{"write fails", WriteFailure::AtOnce, Status::Failed, 1},
        SendFailureCase{"write result on a closed handle", WriteFailure::Completion,
                        Status::InvalidHandle, 0},
        SendFailureCase{"write result fails", WriteFailure::Completion, Status::Failed, 1}),
    [](const auto& tested) { return CaseName(tested.param.what); });

}  // namespace
}  // namespace serial_test
