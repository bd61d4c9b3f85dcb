// The notification window: posts from any thread reach the handler on the owner thread in order;
// what is still waiting when the window goes is handed to the dropper; posting afterwards fails.
#include "platform/message_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/win32/windows_headers.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kData = 1025;

struct Recorder {
  std::vector<Message> delivered;
  std::vector<Message> dropped;
  std::vector<DWORD> threads;

  MessageWindow::Handler Handler() {
    return [this](const Message& message) -> std::intptr_t {
      delivered.push_back(message);
      threads.push_back(GetCurrentThreadId());
      return 0;
    };
  }
  MessageWindow::Dropper Dropper() {
    return [this](const Message& message) { dropped.push_back(message); };
  }
};

std::unique_ptr<MessageWindow> MakeWindow(Recorder& recorder) {
  Outcome failure;
  auto window = MessageWindow::Create(recorder.Handler(), recorder.Dropper(), &failure);
  if (!window) ADD_FAILURE() << "no window: " << failure.Message();
  return window;
}

// A window whose handler takes a millisecond a message.
std::unique_ptr<MessageWindow> MakeSlowWindow(Recorder& recorder) {
  return MessageWindow::Create(
      [&recorder](const Message& message) -> std::intptr_t {
        recorder.delivered.push_back(message);
        Sleep(1);
        return 0;
      },
      recorder.Dropper());
}

// The same, delivering in 2 ms slices whose rest goes into `later`, the test's stand-in for the
// owner's scheduler.
std::unique_ptr<MessageWindow> MakeSlicedWindow(Recorder& recorder,
                                                std::vector<std::function<void()>>& later) {
  std::unique_ptr<MessageWindow> window = MakeSlowWindow(recorder);
  if (window) {
    window->DeliverInSlices(std::chrono::milliseconds(2), [&later](std::function<void()> work) {
      later.push_back(std::move(work));
    });
  }
  return window;
}

// Pumps until `count` messages were delivered or ten seconds passed.
void DeliverUntil(MessageWindow& window, const Recorder& recorder, std::size_t count) {
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (recorder.delivered.size() < count && Clock::now() < end) {
    if (window.DeliverPending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(MessageWindowTest, PostsFromAWorkerArriveInOrderOnTheOwnerThread) {
  Recorder recorder;
  auto window = MakeWindow(recorder);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->WakeHandle(), -1);
  constexpr int kCount = 2000;
  std::thread worker([target = window->target()] {
    for (int i = 0; i < kCount; ++i) {
      ASSERT_TRUE(target.Post(kData, static_cast<std::uintptr_t>(i), -i));
    }
  });
  DeliverUntil(*window, recorder, kCount);
  worker.join();
  ASSERT_EQ(recorder.delivered.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(recorder.delivered[i].message, kData);
    ASSERT_EQ(recorder.delivered[i].wParam, static_cast<std::uintptr_t>(i));
    ASSERT_EQ(recorder.delivered[i].lParam, -i);
    ASSERT_EQ(recorder.threads[i], GetCurrentThreadId());
  }
  EXPECT_TRUE(recorder.dropped.empty());
}

// The program's own loop (Qt's) dispatches the window's messages itself.
TEST(MessageWindowTest, AnyMessageLoopOfTheOwnerDeliversToTheHandler) {
  Recorder recorder;
  auto window = MakeWindow(recorder);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->target().Post(kData, 1, 2));
  ASSERT_TRUE(window->target().Post(kData + 1, 3, 4));
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    DispatchMessageA(&msg);
  ASSERT_EQ(recorder.delivered.size(), 2u);
  EXPECT_EQ(recorder.delivered[0].message, kData);
  EXPECT_EQ(recorder.delivered[1].message, kData + 1);
  EXPECT_EQ(recorder.delivered[1].lParam, 4);
}

TEST(MessageWindowTest, DestructionDropsWaitingMessagesAndLaterPostsFail) {
  Recorder recorder;
  auto window = MakeWindow(recorder);
  ASSERT_NE(window, nullptr);
  const MessageWindow::Target target = window->target();
  for (std::uintptr_t i = 0; i < 5; ++i)
    ASSERT_TRUE(target.Post(kData, i, 0));
  window.reset();
  EXPECT_TRUE(recorder.delivered.empty());
  ASSERT_EQ(recorder.dropped.size(), 5u);
  for (std::uintptr_t i = 0; i < 5; ++i)
    EXPECT_EQ(recorder.dropped[i].wParam, i);
  EXPECT_FALSE(target.Post(kData, 9, 0));
  EXPECT_FALSE(MessageWindow::Target().Post(kData, 9, 0));
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "a message outlived the window";
}

// A worker that keeps posting while the window goes: every post that succeeded is either
// delivered or dropped, none is lost and none arrives later.
TEST(MessageWindowTest, PostRacingDestructionIsDeliveredOrDroppedNeverLost) {
  for (int round = 0; round < 20; ++round) {
    Recorder recorder;
    auto window = MakeWindow(recorder);
    ASSERT_NE(window, nullptr);
    std::atomic<std::size_t> succeeded{0};
    std::atomic<bool> started{false};
    std::thread worker([&, target = window->target()] {
      for (std::uintptr_t i = 0; target.Post(kData, i, 0); ++i) {
        ++succeeded;
        started = true;
      }
    });
    while (!started)
      std::this_thread::yield();
    window->DeliverPending();
    window.reset();
    worker.join();
    ASSERT_EQ(recorder.delivered.size() + recorder.dropped.size(), succeeded.load());
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  }
}

TEST(MessageWindowTest, HandlerDestroyingTheWindowStopsDelivery) {
  Recorder recorder;
  std::unique_ptr<MessageWindow> window;
  Outcome failure;
  window = MessageWindow::Create(
      [&](const Message& message) -> std::intptr_t {
        recorder.delivered.push_back(message);
        if (message.wParam == 1) window.reset();
        return 0;
      },
      recorder.Dropper(), &failure);
  ASSERT_NE(window, nullptr);
  for (std::uintptr_t i = 0; i < 4; ++i)
    ASSERT_TRUE(window->target().Post(kData, i, 0));
  EXPECT_EQ(window->DeliverPending(), 2u);
  EXPECT_EQ(window, nullptr);
  ASSERT_EQ(recorder.delivered.size(), 2u);
  ASSERT_EQ(recorder.dropped.size(), 2u);
  EXPECT_EQ(recorder.dropped[0].wParam, 2u);
  EXPECT_EQ(recorder.dropped[1].wParam, 3u);
}

// Only what waits when the call starts is delivered: a handler (or a worker) that keeps posting
// cannot hold the owner in DeliverPending for ever.
TEST(MessageWindowTest, DeliverPendingHandsOnlyWhatWasWaiting) {
  std::unique_ptr<MessageWindow> window;
  std::size_t handled = 0;
  window = MessageWindow::Create(
      [&](const Message& message) -> std::intptr_t {
        // A bounded echo, so that a delivery that never stops fails rather than hangs.
        if (++handled < 100) window->target().Post(message.message, message.wParam + 1, 0);
        return 0;
      },
      [](const Message&) {});
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->target().Post(kData, 0, 0));
  ASSERT_TRUE(window->target().Post(kData, 100, 0));
  EXPECT_EQ(window->DeliverPending(), 2u);
  EXPECT_EQ(window->DeliverPending(), 2u);
  EXPECT_EQ(handled, 4u);
}

// A delivery with a budget stops early; what it left is delivered later, in order.
TEST(MessageWindowTest, BudgetedDeliveryStopsEarlyAndTheRestFollowInOrder) {
  Recorder recorder;
  std::unique_ptr<MessageWindow> window = MakeSlowWindow(recorder);
  ASSERT_NE(window, nullptr);
  constexpr std::uintptr_t kFlood = 200;
  for (std::uintptr_t i = 0; i < kFlood; ++i)
    ASSERT_TRUE(window->target().Post(kData, i, 0));
  PostQuitMessage(3);  // the thread's loop is asked to end: that request must survive
  const std::size_t first = window->DeliverPending(std::chrono::milliseconds(2));
  EXPECT_GT(first, 0u);
  EXPECT_LT(first, kFlood);
  DeliverUntil(*window, recorder, kFlood);
  ASSERT_EQ(recorder.delivered.size(), kFlood);
  for (std::uintptr_t i = 0; i < kFlood; ++i)
    ASSERT_EQ(recorder.delivered[i].wParam, i);
  MSG quit{};
  ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 3u);
}

// Messages of the run handler's kind come a run at a time, the others one at a time, in
// posting order; a budget ends a run early, and the rest of it comes in the next delivery.
TEST(MessageWindowTest, RunsOfTheRunHandlersKindKeepTheOrderAndTheBudget) {
  Recorder recorder;
  std::unique_ptr<MessageWindow> window = MakeSlowWindow(recorder);
  ASSERT_NE(window, nullptr);
  std::size_t runs = 0;
  window->SetRunHandler(kData, [&](const Message& first, MessageWindow::Run& rest) {
    ++runs;
    Message message = first;
    do {
      recorder.delivered.push_back(message);
      Sleep(1);
    } while (rest.NextOf(kData, message));
  });
  constexpr std::uintptr_t kFlood = 200;
  for (std::uintptr_t i = 0; i < kFlood; ++i)
    ASSERT_TRUE(window->target().Post(i % 50 == 49 ? kData + 1 : kData, i, 0));
  const std::size_t first = window->DeliverPending(std::chrono::milliseconds(2));
  EXPECT_GT(first, 0u);
  EXPECT_LT(first, kFlood);
  DeliverUntil(*window, recorder, kFlood);
  ASSERT_EQ(recorder.delivered.size(), kFlood);
  for (std::uintptr_t i = 0; i < kFlood; ++i) {
    ASSERT_EQ(recorder.delivered[i].wParam, i);
    ASSERT_EQ(recorder.delivered[i].message, i % 50 == 49 ? kData + 1 : kData);
  }
  EXPECT_GE(runs, 4u);                    // one per stretch between the others, at least
  EXPECT_LT(runs, kFlood - kFlood / 50);  // and not one per message
}

// Posts wait in the window's own queue and wake the owner once per batch: a flood far beyond
// the 10,000 posted messages the system keeps for a thread is taken whole, in order, and the
// system's queue holds one wake-up for it.
TEST(MessageWindowTest, AFloodWakesTheOwnerOnceAndIsDeliveredWhole) {
  Recorder recorder;
  auto window = MakeWindow(recorder);
  ASSERT_NE(window, nullptr);
  constexpr std::uintptr_t kFlood = 50000;
  std::thread worker([target = window->target()] {
    for (std::uintptr_t i = 0; i < kFlood; ++i)
      ASSERT_TRUE(target.Post(kData, i, 0)) << "refused after " << i;
  });
  worker.join();
  std::size_t wakeUps = 0;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++wakeUps;
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(wakeUps, 1u);
  ASSERT_EQ(recorder.delivered.size(), kFlood);
  for (std::uintptr_t i = 0; i < kFlood; ++i)
    ASSERT_EQ(recorder.delivered[i].wParam, i);
}

TEST(MessageWindowTest, WaitForRoomHoldsAPosterUntilTheOwnerTakesTheQueue) {
  Recorder recorder;
  auto window = MakeWindow(recorder);
  ASSERT_NE(window, nullptr);
  MessageWindow::Target target = window->target();
  for (std::uintptr_t i = 0; i < 5; ++i)
    ASSERT_TRUE(target.PostUnwoken(kData, i, 0));
  EXPECT_FALSE(target.WaitForRoom(4, 10));
  EXPECT_TRUE(target.WaitForRoom(6, 0));

  std::atomic<bool> roomMade{false};
  std::thread poster([&] { roomMade = target.WaitForRoom(4, 10000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  window->DeliverPending();
  poster.join();
  EXPECT_TRUE(roomMade);

  // A destroyed window lets a waiting poster go.
  for (std::uintptr_t i = 0; i < 5; ++i)
    ASSERT_TRUE(target.PostUnwoken(kData, i, 0));
  std::thread late([&] { roomMade = target.WaitForRoom(4, 10000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  window.reset();
  late.join();
  EXPECT_TRUE(roomMade);
  EXPECT_EQ(recorder.dropped.size(), 5u);
}

// Unwoken posts wake the owner only when asked, once for the whole run.
TEST(MessageWindowTest, UnwokenPostsWakeTheOwnerOnlyWhenAsked) {
  Recorder recorder;
  auto window = MakeWindow(recorder);
  ASSERT_NE(window, nullptr);
  const MessageWindow::Target target = window->target();
  const Message run[] = {{kData, 1, 0}, {kData, 2, 0}};
  ASSERT_TRUE(target.PostUnwoken(kData, 0, 0));
  ASSERT_EQ(target.PostUnwoken(run), 2u);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "woken before asked";
  target.WakeOwner();
  target.WakeOwner();  // nothing owed any more
  std::size_t wakeUps = 0;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++wakeUps;
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(wakeUps, 1u);
  ASSERT_EQ(recorder.delivered.size(), 3u);
  EXPECT_EQ(recorder.delivered[2].wParam, 2u);
}

// With slices, a wake-up delivers for about the slice and hands the rest to the owner's
// scheduler, one piece of work at a time, instead of posting itself another wake-up: the
// system's queue stays empty for input and painting in between. A piece that runs after the
// window has gone does nothing.
TEST(MessageWindowTest, SlicedDeliveryComesBackThroughTheSchedulerNotTheSystemsQueue) {
  Recorder recorder;
  std::vector<std::function<void()>> later;
  std::unique_ptr<MessageWindow> window = MakeSlicedWindow(recorder, later);
  ASSERT_NE(window, nullptr);
  constexpr std::uintptr_t kFlood = 200;
  for (std::uintptr_t i = 0; i < kFlood; ++i)
    ASSERT_TRUE(window->target().Post(kData, i, 0));

  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&msg);
  EXPECT_GT(recorder.delivered.size(), 0u);
  EXPECT_LT(recorder.delivered.size(), kFlood);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "the window woke itself again";
  ASSERT_EQ(later.size(), 1u);

  std::size_t rounds = 0;
  while (!later.empty() && rounds < kFlood) {
    std::function<void()> work = std::move(later.front());
    later.erase(later.begin());
    work();
    EXPECT_LE(later.size(), 1u) << "more than one slice waits at a time";
    ++rounds;
  }
  EXPECT_GT(rounds, 1u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_EQ(recorder.delivered.size(), kFlood);
  for (std::uintptr_t i = 0; i < kFlood; ++i)
    ASSERT_EQ(recorder.delivered[i].wParam, i);

  // A slice still queued when the window goes finds nothing to do.
  for (std::uintptr_t i = 0; i < kFlood; ++i)
    ASSERT_TRUE(window->target().Post(kData, kFlood + i, 0));
  window->DeliverPending(std::chrono::milliseconds(2));
  ASSERT_EQ(later.size(), 1u);
  window.reset();
  const std::size_t before = recorder.delivered.size();
  later.front()();
  EXPECT_EQ(recorder.delivered.size(), before);
  EXPECT_EQ(before + recorder.dropped.size(), 2 * kFlood);
}

// A wake-up can be spent by a slice that only finishes what an earlier one took; what was
// posted meanwhile must still come, through the scheduler, not wait for a post that may never
// follow. (Slices look at the clock every 16 messages; each message here takes a millisecond.)
TEST(MessageWindowTest, PostsDuringSlicesAreNotStranded) {
  Recorder recorder;
  std::vector<std::function<void()>> later;
  std::unique_ptr<MessageWindow> window = MakeSlicedWindow(recorder, later);
  ASSERT_NE(window, nullptr);
  auto pumpSystem = [] {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageA(&msg);
  };
  constexpr std::uintptr_t kFirst = 40;
  for (std::uintptr_t i = 0; i < kFirst; ++i)
    ASSERT_TRUE(window->target().Post(kData, i, 0));
  pumpSystem();  // the first slice takes the queue and stops part-way
  ASSERT_EQ(later.size(), 1u);
  ASSERT_TRUE(window->target().Post(kData, kFirst, 0));  // its wake-up goes to the next slice
  pumpSystem();  // which goes on with what was taken, and stops part-way again
  for (std::size_t rounds = 0; !later.empty() && rounds < 100; ++rounds) {
    std::function<void()> work = std::move(later.front());
    later.erase(later.begin());
    work();
    pumpSystem();
  }
  ASSERT_EQ(recorder.delivered.size(), kFirst + 1);
  for (std::uintptr_t i = 0; i <= kFirst; ++i)
    ASSERT_EQ(recorder.delivered[i].wParam, i);
}

}  // namespace
}  // namespace platform
