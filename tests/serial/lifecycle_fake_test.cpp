// Opening and closing against the scripted device: the order of the set-up, each failure of the
// open with its text, and what the component leaves behind.
#include <gtest/gtest.h>

#include <cerrno>

#include "tests/serial/fake_comm_fixture.h"

namespace serial_test {
namespace {

using platform::Outcome;
using platform::Status;

class Lifecycle : public FakeCommTest {};

TEST_F(Lifecycle, OpenConfiguresTheDeviceBeforeTheWorkersRun) {
  comm->OpenPort();
  ASSERT_TRUE(comm->PortOpen());
  EXPECT_EQ(comm->PortOpenError(), "");
  EXPECT_EQ(comm->PortOpenSystemError(), "");
  ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.LineWaitPendingLocked(); }));
  const std::vector<std::string> calls = line->Calls();
  const std::vector<std::string> setUp(calls.begin(), calls.begin() + 6);
  EXPECT_EQ(setUp, (std::vector<std::string>{"SetupQueues", "Purge", "SetTimeouts", "GetLineState",
                                             "SetLineState", "SetEventMask"}));
  EXPECT_EQ(line->Purges().front(), 0x0Fu);
  const platform::Timeouts timeouts = line->TimeoutsSet().at(0);
  EXPECT_EQ(timeouts.readInterval, 100u);
  EXPECT_EQ(timeouts.readTotalMultiplier, 0u);
  EXPECT_EQ(timeouts.readTotalConstant, 0u);
  EXPECT_EQ(timeouts.writeTotalMultiplier, 0u);
  EXPECT_EQ(timeouts.writeTotalConstant, 0u);
}

TEST_F(Lifecycle, OpeningTwiceLeavesTheFirstOpenIntact) {
  OpenAndSettle();
  comm->OpenPort();
  EXPECT_EQ(comm->PortOpenError(), "This serial port already opened");
  EXPECT_TRUE(comm->PortOpen());
  EXPECT_EQ(line->Opens(), 1);
  line->Receive("ok");
  EXPECT_TRUE(PumpUntil(*comm, [&] { return log.received == "ok"; }));
  comm->ClosePort();
  EXPECT_EQ(comm->PortOpenError(), "");
  EXPECT_FALSE(comm->PortOpen());
  EXPECT_FALSE(line->DeviceOpen());
}

TEST_F(Lifecycle, SetupQueuesFailingRaisesAndLeavesNothingOpen) {
  line->SetSetupQueuesOutcome(Outcome::Of(Status::Failed, ENOTTY));
  try {
    comm->OpenPort();
    FAIL() << "no ECommsError";
  } catch (const serial::ECommsError& error) {
    EXPECT_STREQ(error.what(), "Cannot setup comm buffer");
  }
  EXPECT_EQ(comm->PortOpenError(), "Cannot setup comm buffer");
  EXPECT_EQ(comm->PortOpenSystemError(), platform::SystemErrorText(ENOTTY));
  EXPECT_FALSE(comm->PortOpen());
  EXPECT_FALSE(line->DeviceOpen());
}

TEST_F(Lifecycle, ANonCharacterDeviceIsClosedAgain) {
  line->SetCharacterDevice(false);
  comm->OpenPort();
  EXPECT_EQ(comm->PortOpenError(), "File handle is not a comm handle ");
  EXPECT_EQ(comm->PortOpenSystemError(), "");
  EXPECT_FALSE(comm->PortOpen());
  EXPECT_EQ(line->Opens(), 1);
  EXPECT_FALSE(line->DeviceOpen());
}

TEST(LifecycleOpenFailure, KeepsTheSystemsWordsBesideOurs) {
  serial::TCommPlatform platform;
  std::string askedFor;
  platform.OpenDevice = [&](std::string_view name) {
    askedFor = name;
    return platform::OpenResult{nullptr, Outcome::Of(Status::Failed, EBUSY)};
  };
  serial::TComm comm(std::move(platform));
  comm.SetCommName("ttyUSB7");
  comm.SetPortOpen(true);
  EXPECT_EQ(askedFor, "ttyUSB7");
  EXPECT_FALSE(comm.PortOpen());
  EXPECT_EQ(comm.PortOpenError(), "Error opening serial port");
  EXPECT_EQ(comm.PortOpenSystemError(), platform::SystemErrorText(EBUSY));
  EXPECT_FALSE(comm.PortOpenSystemError().empty());
  comm.ClosePort();  // clears the texts, nothing else
  EXPECT_EQ(comm.PortOpenError(), "");
  EXPECT_EQ(comm.PortOpenSystemError(), "");
}

TEST_F(Lifecycle, PortOpenSetterOpensAndCloses) {
  comm->SetPortOpen(true);
  EXPECT_TRUE(comm->PortOpen());
  comm->SetPortOpen(false);
  EXPECT_FALSE(comm->PortOpen());
  EXPECT_FALSE(line->DeviceOpen());
}

TEST_F(Lifecycle, ReopeningGivesFreshWorkers) {
  for (int round = 0; round < 3; ++round) {
    OpenAndSettle();
    line->Receive("r");
    ASSERT_TRUE(PumpUntil(*comm, [&] { return log.received.size() == std::size_t(round + 1); }));
    ASSERT_TRUE(comm->SendData("w", 1));
    ASSERT_TRUE(line->WaitUntil(
        [&](const FakeLine& l) { return l.WrittenSizeLocked() == std::size_t(round + 1); }));
    ASSERT_TRUE(PumpUntil(*comm, [&] { return log.Count(serial::COMM_SEND_EMPTY) == 2; }));
    comm->ClosePort();
    log.notices.clear();
  }
  EXPECT_EQ(line->Opens(), 3);
  EXPECT_EQ(line->UncollectedAtClose(), 0);
}

TEST_F(Lifecycle, SizesAreCopiedAtOpen) {
  comm->SetInputLen(8);
  OpenAndSettle();
  comm->SetInputLen(2);  // no effect on the running worker
  line->Receive("12345678");
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.received.size() == 8; }));
  EXPECT_EQ(log.Chunks(), std::vector<std::string>{"12345678"});
}

// What a port closed and opened again before the owner delivered sees of the earlier open.
class EarlierOpen : public FakeCommTest {
 protected:
  // The earlier open leaves behind, undelivered, a notice of every kind: data, a modem change,
  // a line error, an empty send queue and last a hang-up, as a device that failed would.
  void LeaveEveryKindOfNoticeUndelivered() {
    comm->SetInputLen(16);
    line->SetClearErrors(Outcome::Success(), platform::kErrorFrame);
    OpenAndSettle();
    line->Receive("first ");
    ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.ReadPendingLocked(); }));
    ASSERT_TRUE(line->RaiseLineEvent(platform::kEventRing | platform::kEventErr));
    ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.LineWaitPendingLocked(); }));
    line->Receive("second");
    ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.ReadPendingLocked(); }));
    ASSERT_TRUE(comm->SendData("w", 1));  // written at once, then the queue is empty again
    ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.WrittenSizeLocked() == 1; }));
    ASSERT_TRUE(line->FinishPendingRead(Outcome::Of(Status::Failed, EIO)));
    ASSERT_TRUE(ReceiveWorkerEnded());
    ASSERT_EQ(log.notices.size(), 1u);  // only the first announcement was delivered
  }
};

TEST_F(EarlierOpen, AHangupOfAnEarlierOpenDoesNotReachTheNextOpen) {
  // The owner closes the port when asked to, as the window does.
  comm->SetOnRequestHangup([&](serial::TComm& sender) {
    log.notices.push_back({serial::COMM_REQUEST_HANGUP, 0, {}});
    sender.ClosePort();
  });
  LeaveEveryKindOfNoticeUndelivered();
  comm->ClosePort();
  comm->OpenPort();  // before anything of the first open was delivered
  ASSERT_TRUE(comm->PortOpen());

  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.Count(serial::COMM_SEND_EMPTY) == 2; }));
  PumpFor(*comm, 100ms);
  EXPECT_TRUE(comm->PortOpen());
  EXPECT_FALSE(comm->HangupReason().has_value());
  // The bytes did arrive: they are delivered, in order; nothing else of the first open is.
  EXPECT_EQ(log.received, "first second");
  ASSERT_GE(log.notices.size(), 3u);
  EXPECT_EQ(log.notices.front(), (Notice{serial::COMM_SEND_EMPTY, 0, {}}));
  EXPECT_EQ(log.notices.back(), (Notice{serial::COMM_SEND_EMPTY, 0, {}}));  // the new open's
  for (std::size_t i = 1; i + 1 < log.notices.size(); ++i)
    EXPECT_EQ(log.notices[i].message, serial::COMM_DATA_RECEIVED) << i;

  // The new open works as any open does.
  line->Receive("third");
  EXPECT_TRUE(PumpUntil(*comm, [&] { return log.received == "first secondthird"; }));
}

TEST_F(EarlierOpen, NoticesOfTheCurrentOpenAfterSeveralQuickCyclesAreRaised) {
  LeaveEveryKindOfNoticeUndelivered();
  for (int cycle = 0; cycle < 3; ++cycle) {  // three markers wait, undelivered
    comm->ClosePort();
    comm->OpenPort();
    ASSERT_TRUE(comm->PortOpen());
  }
  ASSERT_TRUE(line->WaitUntil(
      [](const FakeLine& l) { return l.ReadPendingLocked() && l.LineWaitPendingLocked(); }));
  // The quick opens' announcements are dropped: the second one raised is the current open's.
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.Count(serial::COMM_SEND_EMPTY) == 2; }));
  ASSERT_TRUE(line->RaiseLineEvent(platform::kEventRlsd));
  ASSERT_TRUE(line->FinishPendingRead(Outcome::Of(Status::Failed, EIO)));
  ASSERT_TRUE(ReceiveWorkerEnded());
  ASSERT_TRUE(PumpUntil(*comm, [&] { return log.Count(serial::COMM_REQUEST_HANGUP) == 1; }));
  PumpFor(*comm, 100ms);
  EXPECT_EQ(log.Count(serial::COMM_REQUEST_HANGUP), 1);
  EXPECT_EQ(log.Count(serial::COMM_RECEIVE_ERROR), 0);  // the first open's, dropped
  EXPECT_EQ(log.notices.back(), (Notice{serial::COMM_REQUEST_HANGUP, 0, {}}));
  std::vector<Notice> modem;
  for (const Notice& n : log.notices)
    if (n.message == serial::COMM_MODEM_STATE) modem.push_back(n);
  EXPECT_EQ(modem, (std::vector<Notice>{{serial::COMM_MODEM_STATE, 8, {}}}));  // the current one
  EXPECT_TRUE(comm->HangupReason().has_value());
}

TEST_F(EarlierOpen, AClosedPortRaisesNothingOfTheOpenItEnded) {
  LeaveEveryKindOfNoticeUndelivered();
  comm->ClosePort();
  PumpFor(*comm, 100ms);
  EXPECT_EQ(log.Count(serial::COMM_REQUEST_HANGUP), 0);
  EXPECT_EQ(log.Count(serial::COMM_MODEM_STATE), 0);
  EXPECT_EQ(log.received, "first second");
  // And a later open's notices are its own again.
  OpenAndSettle();
  ASSERT_TRUE(line->FinishPendingRead(Outcome::Of(Status::Failed, EIO)));
  EXPECT_TRUE(PumpUntil(*comm, [&] { return log.Count(serial::COMM_REQUEST_HANGUP) == 1; }));
}

TEST(LifecycleDestruction, DestroyingAnOpenComponentClosesTheDeviceAndEndsTheWorkers) {
  auto line = std::make_shared<FakeLine>();
  line->SetWritesPend(true);
  {
    serial::TCommPlatform platform;
    platform.OpenDevice = OpenerFor(line);
    serial::TComm comm(std::move(platform));
    comm.OpenPort();
    ASSERT_TRUE(comm.PortOpen());
    ASSERT_TRUE(comm.SendData("pending", 7));
    ASSERT_TRUE(line->WaitUntil([](const FakeLine& l) { return l.WritePendingLocked(); }));
  }
  EXPECT_FALSE(line->DeviceOpen());
  EXPECT_EQ(line->UncollectedAtClose(), 0);
}

}  // namespace
}  // namespace serial_test
