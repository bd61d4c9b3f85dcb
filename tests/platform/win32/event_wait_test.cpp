// Events and waiting for any of them, as the workers use them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/event.h"
#include "platform/thread_priority.h"
#include "platform/wait.h"
#include "platform/win32/windows_headers.h"

namespace platform {
namespace {

// Throws because a helper that returns an Event cannot use ASSERT; GoogleTest reports the
// exception as a failure of the running test.
Event MakeEvent(bool signalled) {
  auto event = Event::Create(signalled);
  if (!event) throw std::runtime_error("CreateEventA failed");
  return std::move(*event);
}

TEST(EventTest, IsManualResetAndStartsAsAsked) {
  Event event = MakeEvent(false);
  EXPECT_FALSE(event.IsSet());
  event.Set();
  EXPECT_TRUE(event.IsSet());
  EXPECT_TRUE(event.IsSet()) << "testing must not consume the signal";
  event.Reset();
  EXPECT_FALSE(event.IsSet());
  EXPECT_TRUE(MakeEvent(true).IsSet());
}

TEST(EventTest, MovedEventKeepsItsHandle) {
  Event first = MakeEvent(false);
  Event second = std::move(first);
  second.Set();
  EXPECT_TRUE(second.IsSet());
  Event third = MakeEvent(false);
  // Assigns over an event that already has its own unsignalled handle, so third can only read as
  // set if it took over the signalled one.
  third = std::move(second);
  EXPECT_TRUE(third.IsSet());
}

class WaitForAnyTest : public ::testing::Test {
 protected:
  Event stop_ = MakeEvent(false);
  Event status_ = MakeEvent(false);
  Event read_ = MakeEvent(false);
  // The position is the priority: stop is slot 0, status 1 and read 2.
  Event* slots_[3] = {&stop_, &status_, &read_};
};

// Sets the events from the last slot to the first without resetting. After status_ is set, slots 1
// and 2 are both signalled and the answer must be 1.
TEST_F(WaitForAnyTest, LowestSignalledSlotWins) {
  read_.Set();
  EXPECT_TRUE(WaitForAny(slots_).signalled(2));
  status_.Set();
  EXPECT_TRUE(WaitForAny(slots_).signalled(1));
  stop_.Set();
  EXPECT_TRUE(WaitForAny(slots_).signalled(0));
  EXPECT_TRUE(stop_.IsSet() && status_.IsSet() && read_.IsSet()) << "waiting reset an event";
}

TEST_F(WaitForAnyTest, NothingSetTimesOut) {
  const WaitResult result = WaitForAny(slots_, 30);
  EXPECT_EQ(result.kind, WaitResult::Kind::TimedOut);
}

TEST_F(WaitForAnyTest, EventSetOnAnotherThreadWakesTheWaiter) {
  std::thread setter([&] {
    // Gives the main thread time to block first. If it is late, the event stays set and the wait
    // returns at once, so the result does not depend on timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    status_.Set();
  });
  const WaitResult result = WaitForAny(slots_);
  setter.join();
  EXPECT_TRUE(result.signalled(1));
}

TEST(WaitForAnyLimitTest, MoreEventsThanTheSystemWaitsForFail) {
  std::vector<Event> events;
  std::vector<Event*> slots;
  // One more than the 64 handles Windows can wait for in one call. All are signalled, so the
  // failure cannot be mistaken for a timeout.
  for (int i = 0; i < MAXIMUM_WAIT_OBJECTS + 1; ++i)
    events.push_back(MakeEvent(true));
  // Pointers are taken only once the vector is full, because push_back may move the events.
  for (Event& event : events)
    slots.push_back(&event);
  const WaitResult result = WaitForAny(slots, 0);
  EXPECT_EQ(result.kind, WaitResult::Kind::Failed);
  EXPECT_EQ(result.failure.status, Status::Failed);
  EXPECT_TRUE(WaitForAny(std::span(slots).first(MAXIMUM_WAIT_OBJECTS), 0).signalled(0));
}

struct PriorityCase {
  ThreadPriority priority;
  int systemLevel;
};

class ThreadPriorityTest : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(ThreadPriorityTest, SetsTheSystemLevel) {
  bool set = false;
  int level = 0;
  // Runs on its own thread so the test runner's priority stays unchanged; the join makes both
  // results readable.
  std::thread worker([&] {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);  // so every case changes it
    set = SetCurrentThreadPriority(GetParam().priority);
    level = GetThreadPriority(GetCurrentThread());
  });
  worker.join();
  EXPECT_TRUE(set);
  EXPECT_EQ(level, GetParam().systemLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ThreadPriorityTest,
    ::testing::Values(PriorityCase{ThreadPriority::Normal, THREAD_PRIORITY_NORMAL},
                      PriorityCase{ThreadPriority::AboveNormal, THREAD_PRIORITY_ABOVE_NORMAL},
                      PriorityCase{ThreadPriority::Highest, THREAD_PRIORITY_HIGHEST}));

}  // namespace
}  // namespace platform
