// A hidden window that receives posted messages on the thread that created it (its owner): any
// thread posts, first in first out, and the owner's event loop hands each message to the handler
// on the owner thread. Posts wait in a queue of the window's own, and the owner is woken once per
// batch. On Windows the wake-up is a message posted to a message-only window, and any message
// loop of the owner delivers. On Linux the owner's loop watches WakeHandle() and calls
// DeliverPending() when it is readable (the Qt window does this with a QSocketNotifier; tests
// call it themselves).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "platform/outcome.h"

namespace platform {

struct Message {
  std::uint32_t message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

// What the window's queue holds: a posted message, or a mark that the owner put there
// (MessageWindow::PostMark). A mark's number lies beyond every message number, so nothing that
// is posted can pass for one, and a run (Run::NextOf) stops at it through the comparison of
// numbers it makes for every message anyway.
struct QueuedMessage {
  static constexpr std::uint64_t kMark = std::uint64_t{1} << 32;

  QueuedMessage() = default;
  // Implicit, so that a run of messages goes into the queue as one insert, widened as copied.
  QueuedMessage(const Message& message)
      : number(message.message), wParam(message.wParam), lParam(message.lParam) {}
  static QueuedMessage Mark() {
    QueuedMessage mark;
    mark.number = kMark;
    return mark;
  }

  std::uint64_t number = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;

  bool IsMark() const { return number == kMark; }
  Message AsMessage() const { return {static_cast<std::uint32_t>(number), wParam, lParam}; }
};

class MessageWindow {
 public:
  struct Shared;  // per system; outlives the window while posting targets hold it

  // Runs on the owner thread for each delivered message; its result is the message's result.
  using Handler = std::function<std::intptr_t(const Message&)>;
  // Runs, on the owner thread, for each message still waiting when the window is destroyed, so
  // that whatever a message owns (a data block) can be released.
  using Dropper = std::function<void(const Message&)>;

  // A copy of the window's handle, for posting from any thread. Posting to a destroyed window
  // fails, as it does on Windows; the target may outlive the window safely. Like any queue that
  // grows, Post can throw std::bad_alloc when memory runs out.
  class Target {
   public:
    Target() = default;
    bool Post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) const;
    // Posts like Post, but the owner may not be woken for it until WakeOwner() (or a Post) is
    // called: a poster that posts many messages in a row wakes the owner once per batch instead
    // of once per message, which is a thread switch per message.
    bool PostUnwoken(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) const;
    // Posts a run of messages in order as PostUnwoken would, with one lock for the run rather
    // than one per message. Returns how many were posted: the first that failed and those after
    // it were not (their owner still owns what they carry). On Linux it is all or none.
    std::size_t PostUnwoken(std::span<const Message> messages) const;
    void WakeOwner() const;
    // Waits up to `timeoutMs` until fewer than `limit` messages wait for the owner (true), so
    // that a poster that outruns the owner holds back instead of piling up messages without
    // bound. False when they are still as many.
    bool WaitForRoom(std::size_t limit, std::uint32_t timeoutMs) const;
    bool valid() const { return shared_ != nullptr; }

   private:
    friend class MessageWindow;
    explicit Target(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<Shared> shared_;
  };

  // Owner thread: the messages being delivered, taken one at a time. A message counts as
  // delivered once taken, so a handler that runs a nested loop (a modal box) leaves that loop
  // the messages after it, in order. Marks are passed (and counted in `marksPassed`) on the
  // way, never handed out.
  class Run {
   public:
    Run(const std::vector<QueuedMessage>& taken, std::size_t& next, const bool& gone,
        std::uint64_t& marksPassed, std::chrono::nanoseconds budget)
        : taken_(taken),
          next_(next),
          gone_(gone),
          marksPassed_(marksPassed),
          deadline_(budget != std::chrono::nanoseconds::max()
                        ? std::chrono::steady_clock::now() + budget
                        : std::chrono::steady_clock::time_point::max()),
          // Without a budget the count never runs out.
          untilClockReading_(budget != std::chrono::nanoseconds::max()
                                 ? kMessagesPerClockReading
                                 : std::numeric_limits<std::size_t>::max()) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Takes the next message while the window is there and the budget lasts, passing the
    // marks before it.
    bool Next(Message& out) {
      QueuedMessage next;
      while (Take(next, [](const QueuedMessage&) { return true; })) {
        if (!next.IsMark()) {
          out = next.AsMessage();
          ++delivered_;
          return true;
        }
        ++marksPassed_;
      }
      return false;
    }
    // The same, when the next message is a `message` one (never a mark: its number is none).
    bool NextOf(std::uint32_t message, Message& out) {
      QueuedMessage next;
      if (!Take(next, [message](const QueuedMessage& queued) { return queued.number == message; }))
        return false;
      out = next.AsMessage();
      ++delivered_;
      return true;
    }
    std::size_t Delivered() const { return delivered_; }

   private:
    // The clock is read every few messages: a message costs far less than reading it.
    static constexpr std::size_t kMessagesPerClockReading = 16;
    // Most messages carry a block the receive worker has just written on another core: asking
    // for the block a few messages ahead hides the wait for its cache line.
    static constexpr std::size_t kDeliverAhead = 8;

    // Called once per received byte in a flood. `taken` and `next` are read afresh for every
    // message: a nested loop may deliver from them too, and even take the queue again.
    template <typename Wanted>
    bool Take(QueuedMessage& out, Wanted wanted) {
      if (gone_) return false;
      const QueuedMessage* const messages = taken_.data();
      const std::size_t size = taken_.size();
      const std::size_t at = next_;
      if (at >= size || !wanted(messages[at])) return false;
      if (--untilClockReading_ == 0) {
        if (std::chrono::steady_clock::now() >= deadline_) {
          untilClockReading_ = 1;  // and so it stays: the caller's loop asks again
          return false;
        }
        untilClockReading_ = kMessagesPerClockReading;
      }
      // A prefetch never faults, so an lParam that is no address costs nothing.
      if (at + kDeliverAhead < size)
        __builtin_prefetch(reinterpret_cast<const void*>(messages[at + kDeliverAhead].lParam));
      out = messages[at];
      next_ = at + 1;
      return true;
    }

    const std::vector<QueuedMessage>& taken_;
    std::size_t& next_;
    const bool& gone_;
    std::uint64_t& marksPassed_;
    const std::chrono::steady_clock::time_point deadline_;
    std::size_t untilClockReading_;
    std::size_t delivered_ = 0;
  };
  // Owner thread: takes a message that comes in long runs (a received byte's notice in a flood)
  // in place of the handler, with the rest of the run to take in a loop of its own (NextOf):
  // one call for a run rather than one per message.
  using RunHandler = std::function<void(const Message& first, Run& rest)>;

  // Made on the calling thread, which becomes the owner. Fails only when the system is out of
  // resources.
  static std::unique_ptr<MessageWindow> Create(Handler handler, Dropper dropper,
                                               Outcome* failure = nullptr);
  ~MessageWindow();  // no message is delivered afterwards; the waiting ones are dropped
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  Target target() const { return Target(shared_); }

  // Linux: a descriptor that is readable while messages wait. Windows: -1.
  int WakeHandle() const;
  // Linux: a descriptor that turns readable when a poster has to wait for room (WaitForRoom):
  // it outran the owner, so an owner that looks on a beat should look at once; reading it back
  // (TakeRoomWanted, true when it was readable) makes it quiet again. Windows: -1, false.
  int RoomWantedHandle() const;
  bool TakeRoomWanted();
  // Runs `work` later on the owner thread, after the owner's loop has drawn and taken the input
  // that waits (Qt: a queued call).
  using Scheduler = std::function<void(std::function<void()> work)>;
  // Windows: each wake-up the system's loop hands over delivers for about `slice`; what is left
  // then comes back through `later`. Windows hands posted messages out before input and
  // painting, so the window does not post itself another wake-up for it (it does without a
  // scheduler: then a flood holds input back). Linux: nothing to do; the owner's loop slices
  // through WakeHandle() and DeliverPending's budget.
  void DeliverInSlices(std::chrono::nanoseconds slice, Scheduler later);

  // Owner thread only: hands every message waiting now to the handler, in posting order, and
  // returns how many it handed. The handler may destroy the window; delivery then stops.
  // With a budget it also stops once that time has passed (looked at every few messages); the
  // rest stay first in line and WakeHandle() stays readable, so that an event loop draws and
  // takes input between long runs of messages and then comes back for them.
  std::size_t DeliverPending(std::chrono::nanoseconds budget = std::chrono::nanoseconds::max());
  // Owner thread: `message` messages go to `run` from now on, not to the handler.
  void SetRunHandler(std::uint32_t message, RunHandler run);

  // Owner thread: puts a mark behind every message posted so far, so that the owner can tell
  // the messages posted before it from those posted after: MarksAhead() counts it until delivery
  // has passed it. A mark is never handed to the handler, the run handler or the dropper, and
  // nothing posted through a Target, whatever its number, is taken for one. False when it could
  // not be queued; like a post, it can throw std::bad_alloc.
  bool PostMark();
  // Owner thread: the marks posted that delivery has not passed yet.
  std::uint64_t MarksAhead() const;

 private:
  explicit MessageWindow(std::shared_ptr<Shared> shared);
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
