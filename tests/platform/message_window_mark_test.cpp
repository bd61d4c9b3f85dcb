// The window's marks (MessageWindow::PostMark), the same on every system: each stands in the
// queue where it was put, counts as ahead until delivery passes it, and is handed to nobody;
// nothing posted, whatever its number, passes for one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/message_window.h"

namespace platform {
namespace {

// A message as a handler saw it, with the marks still ahead of delivery then.
struct Seen {
  std::uint32_t number = 0;
  std::uintptr_t wParam = 0;
  std::uint64_t marksAhead = 0;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << "{" << seen.number << ", " << seen.wParam << ", ahead " << seen.marksAhead << "}";
}

class MarkedWindow : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRun = 7;  // taken a run at a time, as received data is

  void SetUp() override { MakeWindow(); }

  void MakeWindow() {
    window = MessageWindow::Create(
        [this](const Message& m) {
          Record(m);
          if (during) during(m);
          return std::intptr_t{0};
        },
        [this](const Message& m) { dropped.push_back(m); });
    ASSERT_NE(window, nullptr);
    window->SetRunHandler(kRun, [this](const Message& first, MessageWindow::Run& rest) {
      Message m = first;
      std::size_t length = 0;
      do {
        Record(m);
        ++length;
      } while (rest.NextOf(kRun, m));
      runs.push_back(length);
    });
  }

  void Post(std::uint32_t number, std::uintptr_t wParam) {
    ASSERT_TRUE(window->target().Post(number, wParam, 0));
  }
  void Record(const Message& m) { seen.push_back({m.message, m.wParam, window->MarksAhead()}); }

  std::unique_ptr<MessageWindow> window;
  std::function<void(const Message&)> during;  // called by the handler after recording
  std::vector<Seen> seen;
  std::vector<std::size_t> runs;
  std::vector<Message> dropped;
};

TEST_F(MarkedWindow, AMarkCountsAsAheadUntilDeliveryPassesItInItsPlace) {
  EXPECT_EQ(window->MarksAhead(), 0u);
  Post(kRun, 1);
  Post(kRun, 2);
  ASSERT_TRUE(window->PostMark());
  Post(kRun, 3);
  Post(1, 4);
  ASSERT_TRUE(window->PostMark());
  ASSERT_TRUE(window->PostMark());
  Post(kRun, 5);
  EXPECT_EQ(window->MarksAhead(), 3u);

  EXPECT_EQ(window->DeliverPending(), 5u);  // the messages: a mark is not handed
  EXPECT_EQ(seen,
            (std::vector<Seen>{{kRun, 1, 3}, {kRun, 2, 3}, {kRun, 3, 2}, {1, 4, 2}, {kRun, 5, 0}}));
  EXPECT_EQ(runs, (std::vector<std::size_t>{2, 1, 1}));  // a run ends at a mark
  EXPECT_EQ(window->MarksAhead(), 0u);

  // A mark with nothing before it is passed by the next delivery.
  ASSERT_TRUE(window->PostMark());
  EXPECT_EQ(window->MarksAhead(), 1u);
  EXPECT_EQ(window->DeliverPending(), 0u);
  EXPECT_EQ(window->MarksAhead(), 0u);
}

TEST_F(MarkedWindow, NoPostedMessagePassesForAMark) {
  // Among them the numbers a mark's could be cut to, and the end-of-open marker's old one.
  const std::vector<std::uint32_t> numbers = {0, 1, 1030, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  std::vector<Seen> expected;
  std::vector<Message> run;
  for (std::uintptr_t i = 0; i < numbers.size(); ++i) {
    Post(numbers[i], i);
    run.push_back({numbers[i], 100 + i, 0});
  }
  for (std::uintptr_t i = 0; i < numbers.size(); ++i)
    expected.push_back({numbers[i], i, 0});
  for (const Message& m : run)
    expected.push_back({m.message, m.wParam, 0});
  ASSERT_EQ(window->target().PostUnwoken(run), run.size());  // as the receive worker posts
  window->target().WakeOwner();
  EXPECT_EQ(window->MarksAhead(), 0u);
  EXPECT_EQ(window->DeliverPending(), expected.size());
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(window->MarksAhead(), 0u);
}

// A handler that runs a nested loop (a modal box) leaves it the marks as well as the messages:
// each is passed once, in its place.
TEST_F(MarkedWindow, ANestedLoopPassesEachMarkOnce) {
  during = [this](const Message& m) {
    if (m.wParam == 1) window->DeliverPending();
  };
  Post(1, 1);
  ASSERT_TRUE(window->PostMark());
  Post(1, 2);
  ASSERT_TRUE(window->PostMark());
  Post(1, 3);
  window->DeliverPending();
  EXPECT_EQ(seen, (std::vector<Seen>{{1, 1, 2}, {1, 2, 1}, {1, 3, 0}}));
  EXPECT_EQ(window->MarksAhead(), 0u);
}

// A window that goes drops the messages that still wait, taken or not, and nothing for the
// marks among them.
TEST_F(MarkedWindow, AWindowThatGoesDropsItsMessagesAndNoMark) {
  during = [this](const Message& m) {
    if (m.wParam == 1) window.reset();
  };
  Post(1, 1);
  ASSERT_TRUE(window->PostMark());
  Post(1, 2);
  MessageWindow* const raw = window.get();
  raw->DeliverPending();  // takes all three, and the first message's handler ends the window
  ASSERT_EQ(window, nullptr);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].wParam, 2u);

  dropped.clear();
  during = nullptr;
  MakeWindow();
  Post(1, 3);
  ASSERT_TRUE(window->PostMark());
  ASSERT_TRUE(window->PostMark());
  Post(1, 4);
  window.reset();  // none of them taken yet
  ASSERT_EQ(dropped.size(), 2u);
  EXPECT_EQ(dropped[0].wParam, 3u);
  EXPECT_EQ(dropped[1].wParam, 4u);
}

}  // namespace
}  // namespace platform
