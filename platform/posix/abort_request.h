// How another thread ends an operation that is pending on the thread that started it (a purge
// that aborts the pending read or write): it raises a request and wakes the waiting thread
// through a descriptor of its own, and that thread's Progress ends the operation.
//
// Threads: Request from any thread; Number, Requested, Drain on the operation's own thread. Each
// pending operation gets a number; a request ends the operation numbered latest when it was
// made, so a request made while nothing was pending never ends a later operation.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/posix/unique_fd.h"

namespace platform::posix {

class AbortRequest {
 public:
  explicit AbortRequest(UniqueFd wake) : wake_(std::move(wake)) {}

  // Any thread.
  void Request();

  // The operation's thread: numbers an operation that is going pending.
  // Sequentially consistent with Request's look at it, so that a caller who stores a mark
  // before Request and looks at it after Number misses neither.
  std::uint64_t Number() { return latest_.fetch_add(1, std::memory_order_seq_cst) + 1; }
  bool Requested(std::uint64_t number) const {
    return abortUpTo_.load(std::memory_order_acquire) >= number;
  }
  // The descriptor to watch (readable after a request) and its emptying after a wake-up.
  int fd() const { return wake_.get(); }
  void Drain();

 private:
  UniqueFd wake_;  // eventfd
  std::atomic<std::uint64_t> latest_{0};
  std::atomic<std::uint64_t> abortUpTo_{0};
};

}  // namespace platform::posix
