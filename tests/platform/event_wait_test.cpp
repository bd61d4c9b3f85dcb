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

// While a thread polls the event, its descriptor is readable exactly while the flag is set.
TEST(EventTest, FlagAndDescriptorFollowSetAndResetWhilePolled) {
  Event event = MakeEvent(false);
  event.impl().EnterPoll();
  EXPECT_FALSE(event.IsSet());
  EXPECT_FALSE(DescriptorReadable(event));
  event.Set();
  event.Set();  // setting twice keeps one signal, so one Reset clears it
  EXPECT_TRUE(event.IsSet());
  EXPECT_TRUE(DescriptorReadable(event));
  event.Reset();
  EXPECT_FALSE(event.IsSet());
  EXPECT_FALSE(DescriptorReadable(event));
  event.impl().LeavePoll();
  EXPECT_TRUE(MakeEvent(true).IsSet());
}

// With nobody polling, Set and Reset change the flag alone; a poller that comes to an event
// already set finds its descriptor readable.
TEST(EventTest, TheDescriptorIsWrittenOnlyForAPoller) {
  Event event = MakeEvent(false);
  event.Set();
  EXPECT_TRUE(event.IsSet());
  EXPECT_FALSE(DescriptorReadable(event));
  event.impl().EnterPoll();
  EXPECT_TRUE(DescriptorReadable(event));
  event.impl().LeavePoll();
  event.Reset();
  EXPECT_FALSE(event.IsSet());
  EXPECT_FALSE(DescriptorReadable(event));

  event.Set();
  event.Reset();
  event.impl().EnterPoll();
  EXPECT_FALSE(DescriptorReadable(event));
  event.impl().LeavePoll();
  EXPECT_TRUE(MakeEvent(true).IsSet());
}

TEST(WaitForAnyTest, LowestSignalledSlotWins) {
  Event a = MakeEvent(false), b = MakeEvent(true), c = MakeEvent(true);
  Event* events[] = {&a, &b, &c};
  EXPECT_TRUE(WaitForAny(events).signalled(1));
  a.Set();
  EXPECT_TRUE(WaitForAny(events).signalled(0));
}

// Two threads hand a turn back and forth through two events many times, each Set meeting the
// other thread polling, about to poll or not yet waiting: none may be missed.
TEST(WaitForAnyTest, ATurnHandedBackAndForthIsNeverMissed) {
  constexpr int kTurns = 20000;
  Event ping = MakeEvent(false), pong = MakeEvent(false);
  Event* pings[] = {&ping};
  Event* pongs[] = {&pong};
  int missed = 0;
  std::thread other([&] {
    for (int turn = 0; turn < kTurns; ++turn) {
      if (!WaitForAny(pings, 5000).signalled(0)) {
        ++missed;
        return;
      }
      ping.Reset();
      pong.Set();
    }
  });
  int answered = 0;
  for (int turn = 0; turn < kTurns; ++turn) {
    ping.Set();
    if (!WaitForAny(pongs, 5000).signalled(0)) break;
    pong.Reset();
    ++answered;
  }
  if (answered < kTurns) ping.Set();  // let the other side end
  other.join();
  EXPECT_EQ(answered, kTurns);
  EXPECT_EQ(missed, 0);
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
