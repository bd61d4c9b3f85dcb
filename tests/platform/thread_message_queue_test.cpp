/*
 * Tests a message queue that one thread posts to and another takes from: order, waking, the stop
 * event's precedence over input, and what closing does to messages still waiting.
 */
#include "platform/thread_message_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform {
namespace {

struct QueueFixture : ::testing::Test {
  std::shared_ptr<ThreadMessageQueue> queue = ThreadMessageQueue::Create();
  Event stop = std::move(*Event::Create(false));
};

TEST_F(QueueFixture, TakesInPostingOrderAndReportsEmpty) {
  queue->AttachToCurrentThread();
  Message m;
  EXPECT_FALSE(queue->Take(m));
  for (std::uintptr_t i = 0; i < 3; ++i)
    ASSERT_TRUE(queue->Post({1025, i, 0}));
  for (std::uintptr_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(queue->Take(m));
    EXPECT_EQ(m.wParam, i);
  }
  EXPECT_FALSE(queue->Take(m));
}

TEST_F(QueueFixture, WaitWakesForInputFromAnotherThread) {
  Message m;
  // Shows the queue is empty, so the wait below can only end through the other thread's post.
  ASSERT_FALSE(queue->Take(m));
  std::thread poster([&] { queue->Post({7, 1, 2}); });
  EXPECT_EQ(queue->WaitForInputOr(stop), ThreadMessageQueue::WaitResult::InputArrived);
  poster.join();
  ASSERT_TRUE(queue->Take(m));
  EXPECT_EQ(m.message, 7u);
}

// Both conditions hold before the wait starts, so the result shows precedence, not timing.
TEST_F(QueueFixture, StopEventWinsOverWaitingInput) {
  queue->Post({7, 0, 0});
  stop.Set();
  EXPECT_EQ(queue->WaitForInputOr(stop), ThreadMessageQueue::WaitResult::EventSet);
}

TEST_F(QueueFixture, ClosingDropsWhatIsLeftAndRefusesPosts) {
  queue->Post({1025, 1, 10});
  queue->Post({1025, 2, 20});
  std::vector<std::intptr_t> dropped;
  // Leftover messages go to the callback in posting order, here lParam 10 and then 20.
  queue->Close([&](const Message& m) { dropped.push_back(m.lParam); });
  EXPECT_EQ(dropped, (std::vector<std::intptr_t>{10, 20}));
  EXPECT_FALSE(queue->Post({1025, 3, 30}));
  Message m;
  EXPECT_FALSE(queue->Take(m));
}

}  // namespace
}  // namespace platform
