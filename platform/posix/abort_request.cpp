#include "platform/posix/abort_request.h"

#include <sys/eventfd.h>

namespace platform::posix {

void AbortRequest::Request() {
  const std::uint64_t latest = latest_.load(std::memory_order_seq_cst);
  std::uint64_t current = abortUpTo_.load(std::memory_order_relaxed);
  while (current < latest &&
         !abortUpTo_.compare_exchange_weak(current, latest, std::memory_order_acq_rel)) {
  }
  // Cannot fail short of a bad descriptor: the counter never nears its limit.
  eventfd_write(wake_.get(), 1);
}

void AbortRequest::Drain() {
  eventfd_t count;
  eventfd_read(wake_.get(), &count);  // non-blocking: nothing to drain is fine
}

}  // namespace platform::posix
