// TThread: made suspended, runs its body once resumed, ends quietly, and is never left running.
#include "serial/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/event.h"
#include "platform/wait.h"

namespace serial_test {
namespace {

// The destructor joins here rather than leaving it to the base: once this class is gone, body_ and
// the Execute override go with it, and a running thread would still need both.
class TestThread : public serial::TThread {
 public:
  explicit TestThread(std::function<void()> body) : body_(std::move(body)) {}
  ~TestThread() override { Join(); }

 protected:
  void Execute() override { body_(); }

 private:
  std::function<void()> body_;
};

TEST(TThread, TheBodyWaitsForResume) {
  std::atomic<bool> ran{false};
  TestThread thread([&] { ran = true; });
  EXPECT_FALSE(thread.WaitFor(200));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(thread.Resumed());
  thread.Resume();
  EXPECT_TRUE(thread.Resumed());
  EXPECT_TRUE(thread.WaitFor(10000));
  EXPECT_TRUE(ran);
}

TEST(TThread, AThreadNeverResumedEndsWithoutRunningItsBody) {
  std::atomic<bool> ran{false};
  {
    // Leaving this scope without a Resume takes Join down the path of a suspended thread, which
    // must return instead of waiting for a body that never starts.
    TestThread thread([&] { ran = true; });
  }
  EXPECT_FALSE(ran);
}

TEST(TThread, WaitForTellsWhetherTheBodyHasEnded) {
  std::optional<platform::Event> release = platform::Event::Create(false);
  ASSERT_TRUE(release);
  // The body borrows release by reference, so the event is declared before the thread and
  // destroyed after it.
  TestThread thread([&] {
    platform::Event* events[] = {&*release};
    platform::WaitForAny(events);
  });
  thread.Resume();
  EXPECT_FALSE(thread.WaitFor(100));
  release->Set();
  EXPECT_TRUE(thread.WaitFor(10000));
  EXPECT_TRUE(thread.WaitFor(0));  // and stays ended
}

TEST(TThread, DestructionWaitsForTheBody) {
  std::atomic<bool> finished{false};
  std::optional<platform::Event> entered = platform::Event::Create(false);
  ASSERT_TRUE(entered);
  {
    TestThread thread([&] {
      entered->Set();
      platform::Event* none[] = {&*entered};
      platform::WaitForAny(none, 200);  // still busy when the owner lets go
      finished = true;
    });
    thread.Resume();
    platform::Event* events[] = {&*entered};
    // This wait makes sure the body has begun before the scope closes, so the destructor meets a
    // busy thread.
    ASSERT_TRUE(platform::WaitForAny(events, 10000).signalled(0));
  }
  EXPECT_TRUE(finished);
}

TEST(TThread, AnExceptionEndsTheBodyQuietly) {
  // An exception leaving a thread's top-level function would end the whole process, so it has to
  // be caught before that point.
  TestThread thread([] { throw std::runtime_error("body failed"); });
  thread.Resume();
  EXPECT_TRUE(thread.WaitFor(10000));
}

TEST(TThread, TerminateOnlyRaisesTheFlag) {
  std::atomic<bool> ran{false};
  TestThread thread([&] { ran = true; });
  thread.Terminate();
  EXPECT_TRUE(thread.Terminated());
  thread.Resume();
  EXPECT_TRUE(thread.WaitFor(10000));
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace serial_test
