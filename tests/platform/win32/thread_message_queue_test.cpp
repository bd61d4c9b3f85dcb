// The send worker's queue: posts before the worker attached are not lost, the worker sleeps
// until input or its stop event, and closing hands every unsent message to the dropper.
#include "platform/thread_message_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/event.h"
#include "platform/wait.h"
#include "platform/win32/windows_headers.h"

namespace platform {
namespace {

// Plays both sides of the queue: the test thread creates it and posts, and, except in the
// close-before-attach test, a worker thread attaches to it, takes or waits, and closes it. Events
// put the two threads in a known order where a test needs one. What the worker collects is read
// only after join(), so the vectors and counters need no lock. Each request carries its number in
// wParam, so a lost, repeated or reordered message shows up in a plain comparison.
constexpr std::uint32_t kWrite = 1025;

Event MakeEvent() {
  auto event = Event::Create(false);
  if (!event) throw std::runtime_error("CreateEventA failed");
  return std::move(*event);
}

// Waits up to ten seconds; false when the event stayed unset.
bool WaitFor(Event& event) {
  // WaitForAny takes a list, so the single event goes in as entry 0, the index asked about below.
  // The limit turns a stuck partner thread into a failed check instead of an endless wait.
  Event* events[] = {&event};
  return WaitForAny(events, 10000).signalled(0);
}

// lParam is ten times wParam, so mixed-up fields show: Request(6) has wParam 6 and lParam 60.
Message Request(std::uintptr_t n) {
  return Message{kWrite, n, static_cast<std::intptr_t>(n) * 10};
}

std::vector<std::uintptr_t> ParamsOf(const std::vector<Message>& messages) {
  std::vector<std::uintptr_t> params;
  for (const Message& message : messages)
    params.push_back(message.wParam);
  return params;
}

// Takes messages the way the send worker does until `count` came or the stop event is set.
std::vector<Message> TakeLikeAWorker(ThreadMessageQueue& queue, Event& stop, std::size_t count) {
  std::vector<Message> taken;
  // Take comes before each wait, so the worker sleeps only after finding nothing. A wake carries
  // no message itself; the loop goes back to Take to fetch it.
  while (taken.size() < count) {
    Message message;
    if (queue.Take(message)) {
      taken.push_back(message);
      continue;
    }
    // The stop event and a failed wait both end the loop, and the caller then gets fewer than
    // `count` messages.
    if (queue.WaitForInputOr(stop) != ThreadMessageQueue::WaitResult::InputArrived) break;
  }
  return taken;
}

TEST(ThreadMessageQueueTest, PostsBeforeTheWorkerAttachedComeFirstAndInOrder) {
  auto queue = ThreadMessageQueue::Create();
  ASSERT_NE(queue, nullptr);
  for (std::uintptr_t n = 1; n <= 3; ++n)
    ASSERT_TRUE(queue->Post(Request(n)));

  Event attached = MakeEvent();
  Event stop = MakeEvent();
  std::vector<Message> taken;
  std::thread worker([&] {
    queue->AttachToCurrentThread();
    attached.Set();
    taken = TakeLikeAWorker(*queue, stop, 6);
    queue->Close([](const Message&) {});
  });
  // Requests 4 to 6 must come after the attach; without this wait they could join 1 to 3 as early
  // posts and the handover between the two would go untested.
  ASSERT_TRUE(WaitFor(attached));
  for (std::uintptr_t n = 4; n <= 6; ++n)
    ASSERT_TRUE(queue->Post(Request(n)));
  worker.join();

  EXPECT_EQ(ParamsOf(taken), (std::vector<std::uintptr_t>{1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(taken.size(), 6u);
  EXPECT_EQ(taken[5].message, kWrite);
  EXPECT_EQ(taken[5].lParam, 60);
}

TEST(ThreadMessageQueueTest, IdleWorkerWakesForAPostAndForItsStopEvent) {
  auto queue = ThreadMessageQueue::Create();
  Event stop = MakeEvent();
  Event idle = MakeEvent();
  Event took = MakeEvent();
  std::vector<ThreadMessageQueue::WaitResult> wakes;
  std::vector<Message> taken;
  std::thread worker([&] {
    queue->AttachToCurrentThread();
    Message message;
    EXPECT_FALSE(queue->Take(message));
    // Set after Take found nothing but before the wait begins, so the post may land on either side
    // of the wait's start. Both orders must wake the worker.
    idle.Set();
    wakes.push_back(queue->WaitForInputOr(stop));  // for the post
    while (queue->Take(message))
      taken.push_back(message);
    // Set only once the queue is drained, so the second wait has no input left to report and can
    // end only through the stop event.
    took.Set();
    wakes.push_back(queue->WaitForInputOr(stop));  // for the stop event
    queue->Close([](const Message&) {});
  });
  ASSERT_TRUE(WaitFor(idle));
  ASSERT_TRUE(queue->Post(Request(7)));
  ASSERT_TRUE(WaitFor(took));
  stop.Set();
  worker.join();
  ASSERT_EQ(wakes.size(), 2u);
  EXPECT_EQ(wakes[0], ThreadMessageQueue::WaitResult::InputArrived);
  EXPECT_EQ(wakes[1], ThreadMessageQueue::WaitResult::EventSet);
  EXPECT_EQ(ParamsOf(taken), (std::vector<std::uintptr_t>{7}));
}

TEST(ThreadMessageQueueTest, StopEventWinsOverWaitingInput) {
  auto queue = ThreadMessageQueue::Create();
  Event stop = MakeEvent();
  // Both start as Failed, so a wait whose result was never stored cannot pass for EventSet.
  ThreadMessageQueue::WaitResult early = ThreadMessageQueue::WaitResult::Failed;
  ThreadMessageQueue::WaitResult later = ThreadMessageQueue::WaitResult::Failed;
  ASSERT_TRUE(queue->Post(Request(1)));  // kept until the worker attaches
  std::thread worker([&] {
    queue->AttachToCurrentThread();
    // Set once for two waits: the first must leave the event set, or the second would report the
    // input instead.
    stop.Set();
    early = queue->WaitForInputOr(stop);
    Message message;
    // Removes the early post, so the second wait faces only a message posted after attaching. The
    // stop event has to win over both kinds.
    EXPECT_TRUE(queue->Take(message));
    EXPECT_TRUE(queue->Post(Request(2)));  // now in the system's queue
    later = queue->WaitForInputOr(stop);
    queue->Close([](const Message&) {});
  });
  worker.join();
  EXPECT_EQ(early, ThreadMessageQueue::WaitResult::EventSet);
  EXPECT_EQ(later, ThreadMessageQueue::WaitResult::EventSet);
}

TEST(ThreadMessageQueueTest, CloseDropsEveryQueuedMessageAndLaterPostsFail) {
  auto queue = ThreadMessageQueue::Create();
  ASSERT_TRUE(queue->Post(Request(1)));  // before attaching
  Event attached = MakeEvent();
  Event posted = MakeEvent();
  std::vector<Message> dropped;
  std::thread worker([&] {
    queue->AttachToCurrentThread();
    attached.Set();
    ASSERT_TRUE(WaitFor(posted));
    queue->Close([&](const Message& message) { dropped.push_back(message); });
    // A null window makes PeekMessageA look through the calling thread's own queue, so this check
    // has to run on the worker, after Close.
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "a message was left behind";
  });
  ASSERT_TRUE(WaitFor(attached));
  ASSERT_TRUE(queue->Post(Request(2)));
  ASSERT_TRUE(queue->Post(Request(3)));
  posted.Set();
  worker.join();
  EXPECT_EQ(ParamsOf(dropped), (std::vector<std::uintptr_t>{1, 2, 3}));
  EXPECT_FALSE(queue->Post(Request(4)));
}

TEST(ThreadMessageQueueTest, CloseBeforeAttachingDropsTheKeptPosts) {
  auto queue = ThreadMessageQueue::Create();
  ASSERT_TRUE(queue->Post(Request(1)));
  ASSERT_TRUE(queue->Post(Request(2)));
  std::vector<Message> dropped;
  // No thread has attached, so Close runs on the test thread and has only the kept posts to hand
  // over, oldest first.
  queue->Close([&](const Message& message) { dropped.push_back(message); });
  EXPECT_EQ(ParamsOf(dropped), (std::vector<std::uintptr_t>{1, 2}));
  EXPECT_FALSE(queue->Post(Request(3)));
}

// A post racing Close is either taken by the dropper or refused: nothing is left unowned.
TEST(ThreadMessageQueueTest, PostRacingCloseIsDroppedOrRefusedNeverLost) {
  for (int round = 0; round < 20; ++round) {
    auto queue = ThreadMessageQueue::Create();
    Event attached = MakeEvent();
    std::size_t dropped = 0;
    std::size_t accepted = 0;
    std::thread worker([&] {
      queue->AttachToCurrentThread();
      attached.Set();
      // Gives the posting loop time to get going, so that Close lands in the middle of a stream of
      // posts. The rounds repeat this because the exact meeting point varies.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      queue->Close([&](const Message&) { ++dropped; });
    });
    ASSERT_TRUE(WaitFor(attached));
    // Ends only when Post refuses, which Close brings about. Each accepted post must then be
    // matched by one call of the dropper.
    for (std::uintptr_t n = 0; queue->Post(Request(n)); ++n)
      ++accepted;
    worker.join();
    EXPECT_EQ(dropped, accepted);
  }
}

}  // namespace
}  // namespace platform
