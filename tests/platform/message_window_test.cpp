#include "platform/message_window.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

bool WakeReadable(const MessageWindow& window, int timeoutMs) {
  pollfd watch{window.WakeHandle(), POLLIN, 0};
  return poll(&watch, 1, timeoutMs) == 1;
}

struct Recorder {
  std::vector<Message> delivered;
  std::vector<Message> dropped;
  std::unique_ptr<MessageWindow> window = MessageWindow::Create(
      [this](const Message& m) {
        delivered.push_back(m);
        return std::intptr_t{0};
      },
      [this](const Message& m) { dropped.push_back(m); });
};

TEST(MessageWindowTest, PostsFromAnotherThreadArriveInOrder) {
  Recorder recorder;
  MessageWindow::Target target = recorder.window->target();
  constexpr int kCount = 100000;
  std::thread poster([&] {
    for (int i = 0; i < kCount; ++i)
      ASSERT_TRUE(target.Post(1025, i, -i));
  });
  while (recorder.delivered.size() < kCount) {
    ASSERT_TRUE(WakeReadable(*recorder.window, 10000)) << "no wake-up while messages wait";
    recorder.window->DeliverPending();
  }
  poster.join();
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(recorder.delivered[i].wParam, static_cast<std::uintptr_t>(i));
    ASSERT_EQ(recorder.delivered[i].lParam, -i);
  }
  EXPECT_FALSE(WakeReadable(*recorder.window, 0));
}

// A batch posted unwoken wakes the owner once, when the poster says so, and a plain post in
// between wakes it for the whole queue.
TEST(MessageWindowTest, UnwokenPostsWakeTheOwnerWhenAsked) {
  Recorder recorder;
  MessageWindow::Target target = recorder.window->target();
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(target.PostUnwoken(1025, i, 0));
  EXPECT_FALSE(WakeReadable(*recorder.window, 0));
  target.WakeOwner();
  ASSERT_TRUE(WakeReadable(*recorder.window, 0));
  EXPECT_EQ(recorder.window->DeliverPending(), 3u);
  EXPECT_FALSE(WakeReadable(*recorder.window, 0));
  target.WakeOwner();  // nothing owed: no wake-up
  EXPECT_FALSE(WakeReadable(*recorder.window, 0));

  ASSERT_TRUE(target.PostUnwoken(1025, 3, 0));
  ASSERT_TRUE(target.Post(1025, 4, 0));
  ASSERT_TRUE(WakeReadable(*recorder.window, 0));
  EXPECT_EQ(recorder.window->DeliverPending(), 2u);
  ASSERT_EQ(recorder.delivered.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(recorder.delivered[i].wParam, i);
}

// A run posted at once keeps its order between single posts, wakes the owner only when asked,
// and posts nothing to a destroyed window (the poster keeps what the messages carry).
TEST(MessageWindowTest, ARunPostedAtOnceKeepsItsPlaceAndOrder) {
  Recorder recorder;
  MessageWindow::Target target = recorder.window->target();
  ASSERT_TRUE(target.PostUnwoken(1025, 0, 0));
  const std::vector<Message> run = {{1025, 1, 0}, {1025, 2, 0}, {1025, 3, 0}};
  ASSERT_EQ(target.PostUnwoken(run), 3u);
  EXPECT_FALSE(WakeReadable(*recorder.window, 0));
  ASSERT_TRUE(target.Post(1026, 4, 0));
  ASSERT_EQ(target.PostUnwoken(std::span(run).first(1)), 1u);
  ASSERT_TRUE(WakeReadable(*recorder.window, 0));
  EXPECT_EQ(recorder.window->DeliverPending(), 6u);
  const std::vector<std::uintptr_t> expected = {0, 1, 2, 3, 4, 1};
  ASSERT_EQ(recorder.delivered.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(recorder.delivered[i].wParam, expected[i]);

  EXPECT_EQ(target.PostUnwoken(std::span<const Message>()), 0u);
  ASSERT_EQ(target.PostUnwoken(run), 3u);
  target.WakeOwner();
  ASSERT_TRUE(WakeReadable(*recorder.window, 0));
  recorder.window.reset();
  EXPECT_EQ(recorder.dropped.size(), 3u);
  EXPECT_EQ(target.PostUnwoken(run), 0u);
}

// A poster that waits for room goes on once the owner has taken the queue; a closed window
// lets it go at once.
TEST(MessageWindowTest, WaitForRoomHoldsAPosterUntilTheOwnerTakesTheQueue) {
  Recorder recorder;
  MessageWindow::Target target = recorder.window->target();
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(target.PostUnwoken(1025, i, 0));
  EXPECT_FALSE(target.WaitForRoom(4, 10));
  EXPECT_TRUE(target.WaitForRoom(5, 10));
  std::thread owner([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    recorder.window->DeliverPending();
  });
  EXPECT_TRUE(target.WaitForRoom(4, 10000));
  owner.join();
  EXPECT_EQ(recorder.delivered.size(), 4u);

  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(target.PostUnwoken(1025, i, 0));
  recorder.window.reset();
  EXPECT_TRUE(target.WaitForRoom(4, 10000));
}

// A poster that has to wait for room says so through the room descriptor (an owner that looks on
// a beat looks at once then); one that finds room does not.
TEST(MessageWindowTest, APosterWaitingForRoomMakesTheRoomHandleReadable) {
  Recorder recorder;
  MessageWindow& window = *recorder.window;
  MessageWindow::Target target = window.target();
  pollfd room{window.RoomWantedHandle(), POLLIN, 0};
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(target.PostUnwoken(1025, i, 0));
  EXPECT_TRUE(target.WaitForRoom(4, 0));
  EXPECT_EQ(poll(&room, 1, 0), 0) << "room was there: nobody waited";
  EXPECT_FALSE(window.TakeRoomWanted());

  std::thread poster([&] { EXPECT_TRUE(target.WaitForRoom(3, 10000)); });
  ASSERT_EQ(poll(&room, 1, 10000), 1) << "the waiting poster said nothing";
  EXPECT_TRUE(window.TakeRoomWanted());
  EXPECT_EQ(poll(&room, 1, 0), 0) << "taken back, it is quiet again";
  window.DeliverPending();
  poster.join();
  EXPECT_EQ(recorder.delivered.size(), 3u);
}

// The window's event loop hands over a flood in slices: a delivery with a budget stops long
// before the queue is empty, keeps the owner's wake-up readable for the rest, and the rest and
// whatever was posted meanwhile still arrive in posting order; also in the middle of a run that
// a run handler takes.
TEST(MessageWindowTest, BudgetedDeliveryStopsEarlyAndTheRestFollowInOrder) {
  for (const bool inRuns : {false, true}) {
    SCOPED_TRACE(inRuns ? "taken in runs" : "one at a time");
    std::vector<std::uintptr_t> order;
    const auto record = [&](const Message& m) {
      order.push_back(m.wParam);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    auto window = MessageWindow::Create(
        [&](const Message& m) {
          record(m);
          return std::intptr_t{0};
        },
        nullptr);
    if (inRuns) {
      window->SetRunHandler(1025, [&](const Message& first, MessageWindow::Run& rest) {
        Message m = first;
        do
          record(m);
        while (rest.NextOf(1025, m));
      });
    }
    MessageWindow::Target target = window->target();
    constexpr std::uintptr_t kFlood = 2000;  // 0.4 s of handler work
    for (std::uintptr_t i = 0; i < kFlood; ++i)
      ASSERT_TRUE(target.Post(1025, i, 0));

    const std::size_t first = window->DeliverPending(std::chrono::milliseconds(2));
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, kFlood);
    EXPECT_EQ(order.size(), first);
    EXPECT_TRUE(WakeReadable(*window, 0)) << "the rest wait without a wake-up";
    ASSERT_TRUE(target.Post(1025, kFlood, 0));  // posted while the rest wait

    while (WakeReadable(*window, 0))
      window->DeliverPending();
    ASSERT_EQ(order.size(), kFlood + 1);
    for (std::uintptr_t i = 0; i <= kFlood; ++i)
      ASSERT_EQ(order[i], i);
  }
}

// Messages of the run handler's kind go to it a run at a time, the others to the handler, all
// in posting order.
TEST(MessageWindowTest, ARunHandlerTakesEachRunOfItsKindInOneCall) {
  std::vector<std::pair<char, std::uintptr_t>> order;
  std::vector<std::size_t> runLengths;
  auto window = MessageWindow::Create(
      [&](const Message& m) {
        order.emplace_back('h', m.wParam);
        return std::intptr_t{0};
      },
      nullptr);
  window->SetRunHandler(7, [&](const Message& first, MessageWindow::Run& rest) {
    Message m = first;
    std::size_t length = 0;
    do {
      order.emplace_back('r', m.wParam);
      ++length;
    } while (rest.NextOf(7, m));
    runLengths.push_back(length);
  });
  const std::uint32_t kinds[] = {7, 7, 1, 7, 7, 7, 2, 7};
  for (std::uintptr_t i = 0; i < std::size(kinds); ++i)
    ASSERT_TRUE(window->target().Post(kinds[i], i, 0));

  EXPECT_EQ(window->DeliverPending(), std::size(kinds));
  ASSERT_EQ(order.size(), std::size(kinds));
  for (std::uintptr_t i = 0; i < std::size(kinds); ++i) {
    EXPECT_EQ(order[i].first, kinds[i] == 7 ? 'r' : 'h') << "message " << i;
    EXPECT_EQ(order[i].second, i);
  }
  EXPECT_EQ(runLengths, (std::vector<std::size_t>{2, 3, 1}));
}

// A message of a run that runs a nested loop (a modal box) leaves it the rest of the run; the
// run's own loop then finds nothing left and nothing comes twice.
TEST(MessageWindowTest, NestedDeliveryInsideARunKeepsTheOrder) {
  std::vector<std::uintptr_t> order;
  std::unique_ptr<MessageWindow> window = MessageWindow::Create(
      [&](const Message& m) {
        order.push_back(m.wParam);
        return std::intptr_t{0};
      },
      nullptr);
  window->SetRunHandler(3, [&](const Message& first, MessageWindow::Run& rest) {
    Message m = first;
    do {
      order.push_back(m.wParam);
      if (m.wParam == 2) window->DeliverPending();
    } while (rest.NextOf(3, m));
  });
  for (std::uintptr_t i = 1; i <= 6; ++i)
    window->target().Post(i == 5 ? 9 : 3, i, 0);
  window->DeliverPending();
  EXPECT_EQ(order, (std::vector<std::uintptr_t>{1, 2, 3, 4, 5, 6}));
}

// A run handler whose message destroys the window ends the run there; what waits is dropped.
TEST(MessageWindowTest, ARunThatDestroysTheWindowStopsDelivery) {
  std::unique_ptr<MessageWindow> window;
  std::vector<std::intptr_t> handled;
  std::vector<std::intptr_t> dropped;
  window = MessageWindow::Create([](const Message&) { return std::intptr_t{0}; },
                                 [&](const Message& m) { dropped.push_back(m.lParam); });
  window->SetRunHandler(1, [&](const Message& first, MessageWindow::Run& rest) {
    Message m = first;
    do {
      handled.push_back(m.lParam);
      if (m.lParam == 1) window.reset();
    } while (rest.NextOf(1, m));
  });
  MessageWindow::Target target = window->target();
  for (int i = 0; i < 4; ++i)
    target.Post(1, 0, i);
  auto* raw = window.get();
  raw->DeliverPending();
  EXPECT_EQ(handled, (std::vector<std::intptr_t>{0, 1}));
  EXPECT_EQ(dropped, (std::vector<std::intptr_t>{2, 3}));
}

TEST(MessageWindowTest, NestedDeliveryKeepsTheOrder) {
  std::vector<std::uintptr_t> order;
  std::unique_ptr<MessageWindow> window;
  window = MessageWindow::Create(
      [&](const Message& m) {
        order.push_back(m.wParam);
        // The first message's handler runs a nested loop, as a modal box does.
        if (m.wParam == 1) window->DeliverPending();
        return std::intptr_t{0};
      },
      nullptr);
  for (std::uintptr_t i = 1; i <= 4; ++i)
    window->target().Post(1, i, 0);
  window->DeliverPending();
  EXPECT_EQ(order, (std::vector<std::uintptr_t>{1, 2, 3, 4}));
}

TEST(MessageWindowTest, DestroyingDropsWhatWaitsAndLaterPostsFail) {
  Recorder recorder;
  MessageWindow::Target target = recorder.window->target();
  target.Post(1025, 1, 11);
  target.Post(1025, 2, 22);
  auto dropped = &recorder.dropped;
  recorder.window.reset();
  ASSERT_EQ(dropped->size(), 2u);
  EXPECT_EQ((*dropped)[1].lParam, 22);
  EXPECT_TRUE(recorder.delivered.empty());
  EXPECT_FALSE(target.Post(1025, 3, 33));
  EXPECT_FALSE(MessageWindow::Target().Post(1, 0, 0));
}

TEST(MessageWindowTest, HandlerThatDestroysTheWindowStopsDelivery) {
  std::unique_ptr<MessageWindow> window;
  int handled = 0;
  std::vector<std::intptr_t> dropped;
  window = MessageWindow::Create(
      [&](const Message&) {
        ++handled;
        window.reset();
        return std::intptr_t{0};
      },
      [&](const Message& m) { dropped.push_back(m.lParam); });
  MessageWindow::Target target = window->target();
  for (int i = 0; i < 3; ++i)
    target.Post(1, 0, i);
  auto* raw = window.get();
  raw->DeliverPending();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(dropped, (std::vector<std::intptr_t>{1, 2}));
}

}  // namespace
}  // namespace platform
