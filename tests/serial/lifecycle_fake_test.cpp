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
