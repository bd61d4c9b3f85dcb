// The message window's own queue, the same on every system: any thread posts, first in first
// out, and the owner is woken once per batch, not once per message. Each system's window adds
// how the owner is woken (an eventfd on Linux, a posted message on Windows): the wake-up is
// passed in and called with the queue's lock held, so that it cannot race the window's end.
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
  bool Post(const Message& message, Wake&& wake) {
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
  bool WaitForRoom(std::size_t limit, std::uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    return drained_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this, limit] { return closed_ || queue_.size() < limit; });
  }

  // Owner: swaps everything waiting into `into` (empty; the two vectors trade capacity, so
  // nothing is allocated), calling `underLock()` before the lock is let go.
  template <typename UnderLock>
  void TakeAll(std::vector<Message>& into, UnderLock&& underLock) {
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
  std::vector<Message> Close(UnderLock&& underLock) {
    std::vector<Message> left;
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
  std::vector<Message> queue_;
  bool closed_ = false;
  bool wakeOwed_ = false;  // messages wait that nobody has woken the owner for
  std::condition_variable drained_;
};

// Owner: hands taken[next], taken[next + 1], ... to `handler` in order, until all are handed,
// `gone()` (the window was destroyed by a handler) or the budget has run out (looked at every
// few messages: a message costs far less than reading the clock). Returns how many it handed.
// `taken` is read afresh for every message: a handler may run a nested loop that delivers from
// it too, and even takes the queue again.
template <typename Gone, typename Handler>
std::size_t DeliverTaken(const std::vector<Message>& taken, std::size_t& next,
                         std::chrono::nanoseconds budget, Gone&& gone, Handler&& handler) {
  constexpr std::size_t kMessagesPerClockReading = 16;
  constexpr std::size_t kDeliverAhead = 8;
  const bool timed = budget != std::chrono::nanoseconds::max();
  const auto deadline = timed ? std::chrono::steady_clock::now() + budget
                              : std::chrono::steady_clock::time_point::max();
  std::size_t delivered = 0;
  while (!gone() && next < taken.size()) {
    if (timed && delivered % kMessagesPerClockReading == kMessagesPerClockReading - 1 &&
        std::chrono::steady_clock::now() >= deadline)
      break;
    // Most messages carry a block the receive worker has just written on another core: asking
    // for the block a few messages ahead hides the wait for its cache line. A prefetch never
    // faults, so an lParam that is no address costs nothing.
    if (next + kDeliverAhead < taken.size())
      __builtin_prefetch(reinterpret_cast<const void*>(taken[next + kDeliverAhead].lParam));
    const Message message = taken[next++];
    handler(message);
    ++delivered;
  }
  return delivered;
}

}  // namespace platform
