// The message window's own queue, the same on every system: any thread posts, first in first
// out, and the owner is woken once per batch, not once per message. Each system's window adds
// how the owner is woken (an eventfd on Linux, a posted message on Windows): the wake-up is
// passed in and called with the queue's lock held, so that it cannot race the window's end.
// It holds QueuedMessages: the messages posted, and the owner's marks between them.
//
// Threads: every member takes `mutex_`; posters append, the owner takes the whole queue at once
// (TakeAll) and delivers outside the lock, so posting never waits for a handler.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/message_window.h"

namespace platform {

class NoticeQueue {
 public:
  // Appends; wakes the owner (`wake()` returns false when it could not, and the wake-up is then
  // owed to the next post) unless a wake-up is already on its way for what waits. False once
  // closed. Like any queue that grows, it can throw std::bad_alloc.
  template <typename Wake>
  bool Post(const QueuedMessage& message, Wake&& wake) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    const bool needed = queue_.empty() || wakeOwed_;
    wakeOwed_ = false;
    queue_.push_back(message);
    if (needed && !wake()) wakeOwed_ = true;
    return true;
  }

  // Appends without waking; the wake-up is owed until WakeIfOwed.
  bool PostUnwoken(const Message& message) { return PostUnwoken(std::span(&message, 1)) == 1; }
  std::size_t PostUnwoken(std::span<const Message> messages) {
    if (messages.empty()) return 0;
    std::lock_guard lock(mutex_);
    if (closed_) return 0;
    if (queue_.empty()) wakeOwed_ = true;
    // One pass, each message widened as it is copied in.
    queue_.insert(queue_.end(), messages.begin(), messages.end());
    return messages.size();
  }

  template <typename Wake>
  void WakeIfOwed(Wake&& wake) {
    std::lock_guard lock(mutex_);
    if (!wakeOwed_) return;
    wakeOwed_ = false;
    if (!wake()) wakeOwed_ = true;
  }

  // Wakes the owner now, whatever is owed (a rest of a delivery that waits).
  template <typename Wake>
  void WakeNow(Wake&& wake) {
    std::lock_guard lock(mutex_);
    if (!wake()) wakeOwed_ = true;
  }

  // Waits up to `timeoutMs` until fewer than `limit` messages wait or the queue is closed.
  // `waiting()` is called, with the lock held, when it does have to wait.
  template <typename Waiting>
  bool WaitForRoom(std::size_t limit, std::uint32_t timeoutMs, Waiting&& waiting) {
    std::unique_lock lock(mutex_);
    const auto room = [this, limit] { return closed_ || queue_.size() < limit; };
    if (room()) return true;
    waiting();
    return drained_.wait_for(lock, std::chrono::milliseconds(timeoutMs), room);
  }

  // Owner: swaps everything waiting into `into` (empty; the two vectors trade capacity, so
  // nothing is allocated), calling `underLock()` before the lock is let go.
  template <typename UnderLock>
  void TakeAll(std::vector<QueuedMessage>& into, UnderLock&& underLock) {
    {
      std::lock_guard lock(mutex_);
      into.swap(queue_);
      underLock();
    }
    drained_.notify_all();
  }

  bool Empty() {
    std::lock_guard lock(mutex_);
    return queue_.empty();
  }

  // No post succeeds afterwards, and a poster waiting for room gives up. Calls `underLock()`
  // with the lock held, and returns what was still waiting.
  template <typename UnderLock>
  std::vector<QueuedMessage> Close(UnderLock&& underLock) {
    std::vector<QueuedMessage> left;
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      left.swap(queue_);
      underLock();
    }
    drained_.notify_all();
    return left;
  }

 private:
  std::mutex mutex_;
  std::vector<QueuedMessage> queue_;
  bool closed_ = false;
  bool wakeOwed_ = false;  // messages wait that nobody has woken the owner for
  std::condition_variable drained_;
};

// Owner: hands taken[next], taken[next + 1], ... on in order, until all are handed, `gone` (the
// window was destroyed by a handler) or the budget has run out: a `runMessage` message, and the
// run that follows it, to `run`, any other to `handler`; a mark is counted in `marksPassed`.
// Returns how many messages it handed.
template <typename Handler, typename RunHandler>
std::size_t DeliverTaken(const std::vector<QueuedMessage>& taken, std::size_t& next,
                         std::chrono::nanoseconds budget, const bool& gone,
                         std::uint64_t& marksPassed, std::uint32_t runMessage, RunHandler&& run,
                         Handler&& handler) {
  MessageWindow::Run delivery(taken, next, gone, marksPassed, budget);
  Message message;
  while (delivery.Next(message)) {
    if (message.message == runMessage && run)
      run(message, delivery);
    else
      handler(message);
  }
  return delivery.Delivered();
}

// Owner: hands each message of `left` to `dropper`; marks own nothing and are left out.
template <typename Dropper>
void DropMessages(std::span<const QueuedMessage> left, Dropper&& dropper) {
  for (const QueuedMessage& queued : left)
    if (!queued.IsMark()) dropper(queued.AsMessage());
}

}  // namespace platform
