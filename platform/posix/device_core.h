// What the operations of one open terminal device share: the descriptor, the layer's input
// queue with its filter, the recorded line errors and line events, the watched-event mask, the
// time-outs and the driver's line counters.
//
// Threads:
// - fd_ and lines_ are fixed at open and used by every thread (LineWatch locks itself).
// - queue_, filter_, filterInUse_, lastArrival_ belong to the reading thread (the one that runs
//   Read and WaitLineEvent): only Fill, HonourClear and queue() touch them, and only it calls
//   those.
// - clearRequested_, filterSettings_, wantedCapacity_ are set by any thread and honoured by the
//   reading thread before it next touches the queue: that is how a purge or a new line state
//   from the owner thread reaches the queue without sharing it.
// - errors_, events_, eventMask_ are atomics that every thread may change.
// - timeouts_ is guarded by timeoutsMutex_: the owner sets it, the reading and writing threads
//   copy it as an operation starts.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/input_queue.h"
#include "platform/posix/input_filter.h"
#include "platform/posix/line_events.h"
#include "platform/posix/unique_fd.h"
#include "platform/read_timing.h"
#include "platform/serial_device.h"

namespace platform::posix {

class DeviceCore {
 public:
  // The queue is never smaller than one read from the device may bring.
  static constexpr std::size_t kLargestRead = 64 * 1024;
  static constexpr std::size_t kLargestQueue = 16 * 1024 * 1024;

  explicit DeviceCore(UniqueFd fd);
  DeviceCore(const DeviceCore&) = delete;
  DeviceCore& operator=(const DeviceCore&) = delete;

  int fd() const { return fd_.get(); }

  // ---- Reading thread.
  struct FillResult {
    std::size_t added = 0;  // bytes that entered the queue (after filtering)
    int failure = 0;        // errno when the device has gone away or failed; 0 otherwise
  };
  // One non-blocking read() of what the device has, as far as the queue has room, filtered
  // into the queue. A device that reports end of file (a hung-up terminal) fails with ENODEV.
  FillResult Fill();
  // The queue, after honouring a purge that another thread asked for.
  InputQueue& queue();

  // ---- Any thread.
  void RequestClear() { clearRequested_.store(true, std::memory_order_release); }
  void SetInputFilter(const InputFilterSettings& settings) {
    filterSettings_.store(settings.Pack(), std::memory_order_release);
  }
  void WantQueueCapacity(std::size_t capacity);

  void SetTimeouts(const Timeouts& timeouts);
  Timeouts timeouts();

  // Line errors (kError*) since the last TakeErrors; each also records kEventErr.
  void RecordErrors(std::uint32_t errors);
  void RecordEvents(std::uint32_t events) { events_.fetch_or(events, std::memory_order_acq_rel); }
  std::uint32_t TakeErrors() { return errors_.exchange(0, std::memory_order_acq_rel); }
  // The watched events that happened since they were last taken; they are then forgotten.
  std::uint32_t TakeWatchedEvents();
  bool WatchedEventsWaiting() const {
    return (events_.load(std::memory_order_acquire) & eventMask()) != 0;
  }
  void SetEventMask(std::uint32_t mask);
  std::uint32_t eventMask() const { return eventMask_.load(std::memory_order_acquire); }

  // Looks at the driver's counters and lines and records what changed; errno when the device
  // has gone away, else 0.
  int PollLines();
  bool LinesCanReport() const { return lines_.CanReport(); }

 private:
  void HonourRequests();

  const UniqueFd fd_;
  LineWatch lines_;

  InputQueue queue_;
  InputFilter filter_;
  std::uint32_t filterInUse_ = 0;

  std::atomic<bool> clearRequested_{false};
  std::atomic<std::uint32_t> filterSettings_{0};
  std::atomic<std::size_t> wantedCapacity_{kLargestRead};

  std::atomic<std::uint32_t> errors_{0};
  std::atomic<std::uint32_t> events_{0};
  std::atomic<std::uint32_t> eventMask_{0};

  std::mutex timeoutsMutex_;
  Timeouts timeouts_;
};

}  // namespace platform::posix
