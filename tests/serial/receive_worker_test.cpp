// The receive worker against the scripted device: data, line events, hang-ups and every failure
// path, seen through the component's events.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/serial/case_name.h"
#include "tests/serial/fake_comm_fixture.h"

namespace serial_test {
namespace {

using platform::Outcome;
using platform::Status;
using serial::COMM_DATA_RECEIVED;
using serial::COMM_MODEM_STATE;
using serial::COMM_RECEIVE_ERROR;
using serial::COMM_REQUEST_HANGUP;

class ReceiveWorker : public FakeCommTest {};

TEST_F(ReceiveWorker, DeliversEachReadWithAZeroAfterIt) {
  comm->SetInputLen(16);
  OpenAndSettle();
  const std::string bytes("\0ab\0", 4);
  line->Receive(bytes);
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.received.size() == 4; }));
  EXPECT_EQ(log.Chunks(), std::vector<std::string>{bytes});
  EXPECT_TRUE(log.terminated);
  // And reads on: the next read is already pending.
  line->Receive("xyz");
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.received.size() == 7; }));
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 0);
}

// Each chunk carries the time its read completed, taken on the worker: a delivery that comes
// late (the owner's loop did not run) still tells the read's time, not the delivery's.
TEST(ReceiveTime, IsTheWorkersReadTimeNotTheDeliveryTime) {
  auto line = std::make_shared<FakeLine>();
  std::atomic<std::int64_t> now{1000};
  serial::TCommPlatform platform;
  platform.OpenDevice = OpenerFor(line);
  platform.ReceiveClock = [&now] { return now.load(); };
  serial::TComm comm(std::move(platform));
  std::vector<std::pair<std::string, std::int64_t>> seen;
  comm.SetOnReceiveData([&](serial::TComm& sender, const char* buffer, serial::Word length) {
    seen.emplace_back(std::string(buffer, length), sender.LastReceiveTime());
  });
  comm.OpenPort();
  ASSERT_TRUE(comm.PortOpen());
  // The chunk was read, posted, and the worker reads again.
  const auto receiveAndWait = [&](const std::string& bytes) {
    const std::size_t reads = line->ReadCounts().size();
    line->Receive(bytes);
    return line->WaitUntil([reads](const FakeLine& l) {
      return l.ReadCallCountLocked() > reads && l.ReadPendingLocked();
    });
  };
  ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.ReadPendingLocked(); }));
  ASSERT_TRUE(receiveAndWait("a"));
  now = 2000;
  ASSERT_TRUE(receiveAndWait("b"));
  now = 9000;  // delivered long after
  EXPECT_TRUE(seen.empty());
  ASSERT_TRUE(PumpUntil(comm, [&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::int64_t>>{{"a", 1000}, {"b", 2000}}));
  comm.ClosePort();
}

TEST_F(ReceiveWorker, InputLenOneGivesOneEventPerByteInOrder) {
  OpenAndSettle();
  line->Receive("queued before the open");  // one byte to the pending read, the rest queued
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.received.size() == 22; }));
  EXPECT_EQ(log.received, "queued before the open");
  for (const std::string& chunk : log.Chunks())
    EXPECT_EQ(chunk.size(), 1u);
}

TEST_F(ReceiveWorker, AQueuedBurstDrainsInReadsOfInputLen) {
  comm->SetInputLen(4);
  OpenAndSettle();
  line->ScriptRead({Outcome::Success(), "0123"});  // completes at once ...
  line->ScriptRead({Outcome::Success(), "4567"});
  line->Receive("89");  // ... while the pending one takes the rest
  // The pending read gets "89"; then the scripted reads complete at once, then it goes pending.
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.received.size() == 10; }));
  EXPECT_EQ(log.Chunks(), (std::vector<std::string>{"89", "0123", "4567"}));
  EXPECT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.ReadPendingLocked(); }));
}

// Reads that keep completing at once never let the worker wait, which is when it wakes the
// owner otherwise: the owner still gets the bytes while the flood lasts, all and in order.
TEST_F(ReceiveWorker, AFloodThatNeverLetsTheWorkerWaitReachesTheOwnerWhileItLasts) {
  // Enough that the owner has long been woken before they run out, even on a loaded machine;
  // under Wine each read is slow, hence the long deadline.
  constexpr std::size_t kReads = 200000;
  comm->SetInputLen(1);
  OpenAndSettle();
  std::string flood;
  for (std::size_t i = 0; i < kReads; ++i) {
    flood.push_back(static_cast<char>('a' + i % 26));
    line->ScriptRead({Outcome::Success(), flood.substr(i, 1)});
  }
  std::string received;
  std::size_t readsBeforeTheFirst = 0;
  comm->SetOnReceiveData([&](serial::TComm&, const char* buffer, serial::Word length) {
    if (received.empty()) readsBeforeTheFirst = line->ReadCounts().size();
    received.append(buffer, length);
  });
  line->Receive("x");  // completes the pending read; the scripted ones then complete at once
  ASSERT_TRUE(PumpUntil(
      *comm, [&] { return received.size() == kReads + 1; }, 60s));
  EXPECT_EQ(received, "x" + flood);
  EXPECT_LT(readsBeforeTheFirst, kReads / 2);
}

TEST_F(ReceiveWorker, ReadsNeverAskForMoreThanTheBufferHolds) {
  comm->SetInputLen(2048);
  comm->SetInBufferSize(16);  // lowered afterwards: InputLen stays 2048
  OpenAndSettle();
  line->Receive(std::string(40, 'q'));
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.received.size() == 40; }));
  for (std::uint32_t count : line->ReadCounts())
    EXPECT_EQ(count, 16u);
}

TEST_F(ReceiveWorker, AnEmptyReadIsFollowedByTheNextRead) {
  OpenAndSettle();
  ASSERT_TRUE(line->FinishPendingRead(Outcome::Success(), ""));  // 0 bytes after a time-out
  line->ScriptRead({Outcome::Success(), ""});                    // and 0 bytes at once
  line->Receive("k");
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.received == "k"; }));
  EXPECT_EQ(log.Count(COMM_DATA_RECEIVED), 1);
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 0);
}

TEST_F(ReceiveWorker, ReadsThatKeepComingBackEmptyAtOnceDoNotSpin) {
  for (int i = 0; i < 1000; ++i)
    line->ScriptRead({Outcome::Success(), ""});
  comm->OpenPort();
  ASSERT_TRUE(comm->PortOpen());
  const auto cpuBefore = ProcessCpuTime();
  PumpFor(*comm, 1s);
  // At most one empty read per pause: the scripted 1000 last well over a second.
  EXPECT_LT(line->ReadCounts().size(), 500u);
  EXPECT_LT(ProcessCpuTime() - cpuBefore, 500ms);
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 0);
}

struct LineEventCase {
  const char* what;
  std::uint32_t mask;
  std::uint32_t errors;  // what ClearErrors reports
  std::vector<Notice> expected;
  bool goesOn;
};

class LineEvents : public FakeCommTest, public ::testing::WithParamInterface<LineEventCase> {};

TEST_P(LineEvents, BecomeNotificationsInOrder) {
  const LineEventCase& c = GetParam();
  line->SetClearErrors(Outcome::Success(), c.errors);
  OpenAndSettle();
  ASSERT_TRUE(line->RaiseLineEvent(c.mask));
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.notices.size() == 1 + c.expected.size(); }));
  PumpFor(*comm, 100ms);  // nothing more follows
  std::vector<Notice> expected{{serial::COMM_SEND_EMPTY, 0, {}}};
  expected.insert(expected.end(), c.expected.begin(), c.expected.end());
  EXPECT_EQ(log.notices, expected);
  if (c.goesOn) {
    // The wait is armed again and data still flows.
    EXPECT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.LineWaitPendingLocked(); }));
    line->Receive("z");
    EXPECT_TRUE(PumpUntil(*comm, [&] { return log.received == "z"; }));
  } else {
    EXPECT_TRUE(ReceiveWorkerEnded());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineEvents,
    ::testing::Values(
        LineEventCase{"framing error",
                      platform::kEventErr,
                      platform::kErrorFrame,
                      {{COMM_RECEIVE_ERROR, platform::kErrorFrame, {}}},
                      true},
        LineEventCase{"ring", platform::kEventRing, 0, {{COMM_MODEM_STATE, 4, {}}}, true},
        LineEventCase{"carrier", platform::kEventRlsd, 0, {{COMM_MODEM_STATE, 8, {}}}, true},
        LineEventCase{"ring and carrier",
                      platform::kEventRing | platform::kEventRlsd,
                      0,
                      {{COMM_MODEM_STATE, 12, {}}},
                      true},
        LineEventCase{"error and carrier",
                      platform::kEventErr | platform::kEventRlsd,
                      platform::kErrorOverrun | platform::kErrorRxParity,
                      {{COMM_RECEIVE_ERROR, platform::kErrorOverrun | platform::kErrorRxParity, {}},
                       {COMM_MODEM_STATE, 8, {}}},
                      true},
        LineEventCase{"all three",
                      0x1A0,
                      platform::kErrorBreak,
                      {{COMM_RECEIVE_ERROR, platform::kErrorBreak, {}}, {COMM_MODEM_STATE, 12, {}}},
                      true},
        LineEventCase{"mask 0 is a hang-up", 0, 0, {{COMM_REQUEST_HANGUP, 0, {}}}, false},
        LineEventCase{"only unwatched bits", 0x1, 0, {{COMM_REQUEST_HANGUP, 0, {}}}, false}),
    [](const auto& tested) { return CaseName(tested.param.what); });

TEST_F(ReceiveWorker, EventsThatAreThereAtOnceAreDecodedAndTheWaitArmedAgain) {
  line->ScriptLineWait({Outcome::Success(), platform::kEventRing});
  line->ScriptLineWait({Outcome::Success(), platform::kEventRlsd});
  OpenAndSettle();  // the wait that goes pending comes after both
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.Count(COMM_MODEM_STATE) == 2; }));
  std::vector<Notice> modem;
  for (const Notice& n : log.notices)
    if (n.message == COMM_MODEM_STATE) modem.push_back(n);
  EXPECT_EQ(modem, (std::vector<Notice>{{COMM_MODEM_STATE, 4, {}}, {COMM_MODEM_STATE, 8, {}}}));
}

// Where a failure is injected, and how.
enum class FailurePoint {
  SetEventMask,
  ReadAtOnce,
  ReadCompletion,
  LineWaitAtOnce,
  LineWaitCompletion,
  ClearErrors,
};

struct FailureCase {
  const char* what;
  FailurePoint point;
  Status status;
  int hangups;
};

class ReceiveFailures : public FakeCommTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReceiveFailures, EndTheWorkerWithAtMostOneHangup) {
  const FailureCase& c = GetParam();
  const Outcome failure = Outcome::Of(c.status, 5);
  switch (c.point) {
    case FailurePoint::SetEventMask:
      line->SetEventMaskOutcome(failure);
      break;
    case FailurePoint::ReadAtOnce:
      line->ScriptRead({failure, {}});
      break;
    case FailurePoint::LineWaitAtOnce:
      line->ScriptLineWait({failure, 0});
      break;
    case FailurePoint::ClearErrors:
      line->SetClearErrors(failure, 0);
      break;
    default:
      break;
  }
  comm->OpenPort();
  ASSERT_TRUE(comm->PortOpen());
  switch (c.point) {
    case FailurePoint::ReadCompletion:
      ASSERT_TRUE(line->FinishPendingRead(failure));
      break;
    case FailurePoint::LineWaitCompletion:
      ASSERT_TRUE(line->RaiseLineEvent(platform::kEventRing, failure));
      break;
    case FailurePoint::ClearErrors:
      ASSERT_TRUE(line->RaiseLineEvent(platform::kEventErr));
      break;
    default:
      break;
  }
  ASSERT_TRUE(ReceiveWorkerEnded());
  PumpUntil(*comm, [&] { return log.Count(COMM_REQUEST_HANGUP) >= c.hangups; });
  PumpFor(*comm, 100ms);
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), c.hangups);
  EXPECT_EQ(log.Count(COMM_RECEIVE_ERROR), 0);
  EXPECT_EQ(log.Count(COMM_MODEM_STATE), 0);
  // The component stays open until it is closed; the send side still works.
  EXPECT_TRUE(comm->PortOpen());
  EXPECT_TRUE(comm->SendData("s", 1));
  EXPECT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.WrittenSizeLocked() == 1; }));
  comm->ClosePort();
  EXPECT_FALSE(comm->PortOpen());
  EXPECT_EQ(line->UncollectedAtClose(), 0);
  EXPECT_EQ(line->StrayResults(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReceiveFailures,
    ::testing::Values(
        FailureCase{"SetEventMask fails", FailurePoint::SetEventMask, Status::Failed, 1},
        FailureCase{"SetEventMask on a closed handle", FailurePoint::SetEventMask,
                    Status::InvalidHandle, 1},
        FailureCase{"read on a closed handle", FailurePoint::ReadAtOnce, Status::InvalidHandle, 0},
        FailureCase{"read fails", FailurePoint::ReadAtOnce, Status::Failed, 1},
        FailureCase{"read result on a closed handle", FailurePoint::ReadCompletion,
                    Status::InvalidHandle, 0},
        FailureCase{"read result fails", FailurePoint::ReadCompletion, Status::Failed, 1},
        FailureCase{"read aborted by someone else", FailurePoint::ReadCompletion, Status::Aborted,
                    1},
        FailureCase{"event wait on a closed handle", FailurePoint::LineWaitAtOnce,
                    Status::InvalidHandle, 0},
        FailureCase{"event wait fails", FailurePoint::LineWaitAtOnce, Status::Failed, 1},
        FailureCase{"event result on a closed handle", FailurePoint::LineWaitCompletion,
                    Status::InvalidHandle, 0},
        FailureCase{"event result fails", FailurePoint::LineWaitCompletion, Status::Failed, 1},
        FailureCase{"ClearErrors on a closed handle", FailurePoint::ClearErrors,
                    Status::InvalidHandle, 0},
        FailureCase{"ClearErrors fails", FailurePoint::ClearErrors, Status::Failed, 1}),
    [](const auto& tested) { return CaseName(tested.param.what); });

struct UnsupportedCase {
  const char* what;
  bool fromMask;  // SetEventMask answers NotSupported; else WaitLineEvent does
};

class LineEventsNotSupported : public FakeCommTest,
                               public ::testing::WithParamInterface<UnsupportedCase> {};

TEST_P(LineEventsNotSupported, DataStillFlowsWithoutSpinning) {
  if (GetParam().fromMask)
    line->SetEventMaskOutcome(Outcome::Of(Status::NotSupported));
  else
    line->ScriptLineWait({Outcome::Of(Status::NotSupported), 0});
  comm->OpenPort();
  ASSERT_TRUE(comm->PortOpen());
  ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.ReadPendingLocked(); }));
  EXPECT_FALSE(line->LineWaitPending());

  const auto cpuBefore = ProcessCpuTime();
  PumpFor(*comm, 1s);
  EXPECT_LT(ProcessCpuTime() - cpuBefore, 300ms);

  line->Receive("still here");
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.received == "still here"; }));
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 0);
  // A failure of the data path is still a hang-up.
  ASSERT_TRUE(line->FinishPendingRead(Outcome::Of(Status::Failed, 5)));
  EXPECT_TRUE(PumpUntil(*comm, [&] { return log.Count(COMM_REQUEST_HANGUP) == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Table, LineEventsNotSupported,
                         ::testing::Values(UnsupportedCase{"event mask", true},
                                           UnsupportedCase{"event wait", false}),
                         [](const auto& tested) {
                           return tested.param.fromMask ? "Mask" : "Wait";
                         });

TEST_F(ReceiveWorker, CloseWithBothOperationsPendingPostsNothingAndCollectsThem) {
  OpenAndSettle();
  const std::size_t before = log.notices.size();
  comm->ClosePort();
  EXPECT_FALSE(comm->PortOpen());
  PumpFor(*comm, 100ms);
  EXPECT_EQ(log.notices.size(), before);
  EXPECT_EQ(line->UncollectedAtClose(), 0);
  EXPECT_EQ(line->StrayResults(), 0);
  EXPECT_FALSE(line->DeviceOpen());
  // The worker purged the receive side as it ended.
  const std::vector<std::uint32_t> purges = line->Purges();
  EXPECT_NE(
      std::count(purges.begin(), purges.end(), platform::kPurgeRxAbort | platform::kPurgeRxClear),
      0);
}

}  // namespace
}  // namespace serial_test
