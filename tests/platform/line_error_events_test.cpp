// Line errors that the driver marks in the received bytes, seen by reads and line-event waits
// together. A pseudo-terminal never marks an error, so a pipe plays the driver here: the test
// writes the bytes as the driver would hand them over with parity checking on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <string>

#include "platform/posix/device_core.h"
#include "platform/posix/line_event_operation.h"
#include "platform/posix/read_operation.h"
#include "platform/wait.h"
#include "tests/platform/pty_device_fixture.h"

namespace platform::posix {
namespace {

using namespace std::string_literals;

constexpr std::uint32_t kPatienceMs = 10000;

UniqueFd NewEventFd() {
  return UniqueFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
}

class MarkedInputTest : public testing::Test {
 protected:
  void SetUp() override {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    driverSide_ = UniqueFd(ends[1]);
    core_ = std::make_unique<DeviceCore>(UniqueFd(ends[0]));
    read_ = std::make_unique<ReadOperation>(this, *core_, NewEventFd());
    wait_ = std::make_unique<LineEventOperation>(this, *core_, *read_);
    core_->SetEventMask(kEventErr | kEventRlsd | kEventRing);
    core_->SetTimeouts({0, 0, 0, 0, 0});
  }

  void Deliver(const std::string& bytes) {
    ASSERT_EQ(write(driverSide_.get(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }

  // Moves both operations along until the given ones have ended.
  bool WaitUntilSet(std::initializer_list<Event*> events) {
    for (Event* event : events) {
      Event* const one[] = {event};
      if (!WaitForAny(one, kPatienceMs).signalled(0)) return false;
    }
    return true;
  }

  // The records outlive the operations that may still be attached to their events.
  platform::OperationRecord readRecord_, waitRecord_;
  UniqueFd driverSide_;
  std::unique_ptr<DeviceCore> core_;
  std::unique_ptr<ReadOperation> read_;
  std::unique_ptr<LineEventOperation> wait_;
};

TEST_F(MarkedInputTest, ErrorEndsTheWaitWhileAReadIsPending) {
  core_->SetInputFilter({false, true, true, '?'});
  std::uint32_t events = 0;
  ASSERT_EQ(wait_->Start(events, waitRecord_.record).status, Status::Pending);
  std::string buffer(3, '\0');
  ASSERT_EQ(read_->Start(buffer.data(), 3, readRecord_.bytes, readRecord_.record).status,
            Status::Pending);

  Deliver("a\377\0Xb"s);
  ASSERT_TRUE(WaitUntilSet({&readRecord_.event, &waitRecord_.event}));
  EXPECT_EQ(buffer, "a?b");
  EXPECT_EQ(events, kEventErr);
  EXPECT_EQ(core_->TakeErrors(), kErrorRxParity);
  EXPECT_EQ(core_->TakeErrors(), 0u);  // taken once
}

TEST_F(MarkedInputTest, WaitAloneTakesInTheBytesToSeeTheirErrors) {
  core_->SetInputFilter({false, true, false, 0});
  std::uint32_t events = 0;
  ASSERT_EQ(wait_->Start(events, waitRecord_.record).status, Status::Pending);
  Deliver("\377\0\0z"s);  // a break, then a plain byte
  ASSERT_TRUE(WaitUntilSet({&waitRecord_.event}));
  EXPECT_EQ(events, kEventErr);
  EXPECT_EQ(core_->TakeErrors(), kErrorBreak);

  // The bytes wait in the queue for the next read: a zero for the break, then the byte.
  std::string buffer(2, '\x55');
  ASSERT_EQ(read_->Start(buffer.data(), 2, readRecord_.bytes, readRecord_.record).status,
            Status::Ok);
  EXPECT_EQ(buffer, "\0z"s);
}

TEST_F(MarkedInputTest, ErrorBeforeTheWaitEndsItAtOnce) {
  core_->SetInputFilter({false, true, false, 0});
  Deliver("\377\0Q"s);
  char byte = 0;
  Outcome outcome = read_->Start(&byte, 1, readRecord_.bytes, readRecord_.record);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(byte, 'Q');
  std::uint32_t events = 0;
  EXPECT_EQ(wait_->Start(events, waitRecord_.record).status, Status::Ok);
  EXPECT_EQ(events, kEventErr);
}

TEST_F(MarkedInputTest, UnwatchedErrorsDoNotEndTheWait) {
  core_->SetEventMask(kEventRlsd);
  core_->SetInputFilter({false, true, false, 0});
  std::uint32_t events = 0;
  ASSERT_EQ(wait_->Start(events, waitRecord_.record).status, Status::Pending);
  char byte = 0;
  ASSERT_EQ(read_->Start(&byte, 1, readRecord_.bytes, readRecord_.record).status, Status::Pending);
  Deliver("\377\0Q"s);
  ASSERT_TRUE(WaitUntilSet({&readRecord_.event}));
  Event* const waitOnly[] = {&waitRecord_.event};
  EXPECT_EQ(WaitForAny(waitOnly, 0).kind, WaitResult::Kind::TimedOut);  // looks once more
  EXPECT_EQ(core_->TakeErrors(), kErrorRxParity);  // still recorded for ClearErrors
  wait_->Abort();
}

TEST_F(MarkedInputTest, EndOfInputFailsTheReadInsteadOfReadingNothingForever) {
  char byte = 0;
  ASSERT_EQ(read_->Start(&byte, 1, readRecord_.bytes, readRecord_.record).status, Status::Pending);
  driverSide_ = UniqueFd();  // the driver side goes away: reads see end of file
  ASSERT_TRUE(WaitUntilSet({&readRecord_.event}));
  EXPECT_EQ(StateOf(readRecord_.record).status, Status::Failed);
  EXPECT_EQ(StateOf(readRecord_.record).systemCode, ENODEV);
}

}  // namespace
}  // namespace platform::posix
