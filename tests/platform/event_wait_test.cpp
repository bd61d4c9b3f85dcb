#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <thread>

#include "platform/event.h"
#include "platform/posix/event_impl.h"
#include "platform/wait.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

Event MakeEvent(bool signalled) {
  std::optional<Event> event = Event::Create(signalled);
  EXPECT_TRUE(event.has_value());
  return std::move(*event);
}

bool DescriptorReadable(const Event& event) {
  pollfd watch{event.impl().fd, POLLIN, 0};
  return poll(&watch, 1, 0) == 1;
}

TEST(EventTest, FlagAndDescriptorFollowSetAndReset) {
  Event event = MakeEvent(false);
  EXPECT_FALSE(event.IsSet());
  EXPECT_FALSE(DescriptorReadable(event));
  event.Set();
  event.Set();  // setting twice keeps one signal, so one Reset clears it
  EXPECT_TRUE(event.IsSet());
  EXPECT_TRUE(DescriptorReadable(event));
  event.Reset();
  EXPECT_FALSE(event.IsSet());
  EXPECT_FALSE(DescriptorReadable(event));
  EXPECT_TRUE(MakeEvent(true).IsSet());
}

TEST(WaitForAnyTest, LowestSignalledSlotWins) {
  Event a = MakeEvent(false), b = MakeEvent(true), c = MakeEvent(true);
  Event* events[] = {&a, &b, &c};
  EXPECT_TRUE(WaitForAny(events).signalled(1));
  a.Set();
  EXPECT_TRUE(WaitForAny(events).signalled(0));
}

TEST(WaitForAnyTest, TimesOutWhenNothingIsSet) {
  Event a = MakeEvent(false);
  Event* events[] = {&a};
  EXPECT_EQ(WaitForAny(events, 0).kind, WaitResult::Kind::TimedOut);
  EXPECT_EQ(WaitForAny(events, 20).kind, WaitResult::Kind::TimedOut);
}

TEST(WaitForAnyTest, WakesWhenAnotherThreadSets) {
  Event a = MakeEvent(false), b = MakeEvent(false);
  Event* events[] = {&a, &b};
  std::thread setter([&] {
    std::this_thread::sleep_for(20ms);
    b.Set();
  });
  const WaitResult result = WaitForAny(events);
  setter.join();
  EXPECT_TRUE(result.signalled(1));
}

// A pending operation that ends at a deadline, as a read time-out does.
class DeadlineWork : public posix::PendingWork {
 public:
  DeadlineWork(Event& event, posix::Clock::time_point at) : event_(event), at_(at) {
    event_.Reset();
    event_.impl().work = this;
  }
  void AddWatches(std::vector<pollfd>&, posix::Clock::time_point& deadline) override {
    deadline = std::min(deadline, at_);
  }
  void Progress(std::span<const pollfd>) override {
    ++progressCalls;
    if (posix::Clock::now() < at_) return;
    event_.impl().work = nullptr;
    event_.Set();
  }
  int progressCalls = 0;

 private:
  Event& event_;
  posix::Clock::time_point at_;
};

TEST(WaitForAnyTest, AttachedWorkEndsTheWaitAtItsDeadline) {
  Event stop = MakeEvent(false), operation = MakeEvent(true);
  DeadlineWork work(operation, posix::Clock::now() + 30ms);
  Event* events[] = {&stop, &operation};
  const WaitResult result = WaitForAny(events);
  EXPECT_TRUE(result.signalled(1));
  EXPECT_EQ(operation.impl().work, nullptr);
  EXPECT_LE(work.progressCalls, 3) << "the wait spun instead of sleeping to the deadline";
}

TEST(WaitForAnyTest, StopEventWinsOverAnOperationThatEndsInTheSameRound) {
  Event stop = MakeEvent(true), operation = MakeEvent(true);
  DeadlineWork work(operation, posix::Clock::now());
  Event* events[] = {&stop, &operation};
  EXPECT_TRUE(WaitForAny(events).signalled(0));
  operation.impl().work = nullptr;
}

}  // namespace
}  // namespace platform
