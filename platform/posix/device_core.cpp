#include "platform/posix/device_core.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::posix {

DeviceCore::DeviceCore(UniqueFd fd) : fd_(std::move(fd)), lines_(fd_.get()), queue_(kLargestRead) {}

void DeviceCore::HonourRequests() {
  // Loaded before it is exchanged: the read path pays no locked instruction when nothing waits.
  if (clearRequested_.load(std::memory_order_acquire) &&
      clearRequested_.exchange(false, std::memory_order_acq_rel)) {
    queue_.Clear();
    filter_.Reset();  // a mark half read before the purge must not swallow the next byte
  }
  const std::uint32_t settings = filterSettings_.load(std::memory_order_acquire);
  if (settings != filterInUse_) {
    filterInUse_ = settings;
    filter_.Reset();
  }
  const std::size_t wanted = wantedCapacity_.load(std::memory_order_acquire);
  // Memory short: the queue keeps its size, which is a smaller queue, not a failure.
  if (wanted > queue_.capacity()) queue_.Reserve(wanted);
}

InputQueue& DeviceCore::queue() {
  HonourRequests();
  return queue_;
}

DeviceCore::FillResult DeviceCore::Fill() {
  HonourRequests();
  std::span<std::byte> room = queue_.FreeSpace();
  if (room.empty()) return {};
  room = room.first(std::min(room.size(), kLargestRead));

  const ssize_t count = ::read(fd_.get(), room.data(), room.size());
  if (count < 0) {
    if (errno == EAGAIN || errno == EINTR) return {};
    return {0, errno};
  }
  // A terminal in this raw mode reads 0 only once it is hung up: the device has gone.
  if (count == 0) return {0, ENODEV};

  MarkedErrors marks;
  const std::size_t kept = filter_.Apply(room.first(static_cast<std::size_t>(count)),
                                         InputFilterSettings::Unpack(filterInUse_), marks);
  queue_.Commit(kept);
  if (marks.any()) {
    // The driver counts each error before the byte reaches us, so its counters tell which
    // error it was; without counters the mark alone has to say.
    if (lines_.CanReport()) {
      PollLines();
    } else {
      RecordErrors((marks.byteWithError ? kErrorRxParity : 0u) |
                   (marks.zeroWithError ? kErrorBreak : 0u));
    }
  }
  return {kept, 0};
}

void DeviceCore::WantQueueCapacity(std::size_t capacity) {
  wantedCapacity_.store(std::clamp(capacity, kLargestRead, kLargestQueue),
                        std::memory_order_release);
}

void DeviceCore::SetTimeouts(const Timeouts& timeouts) {
  std::lock_guard lock(timeoutsMutex_);
  timeouts_ = timeouts;
}

Timeouts DeviceCore::timeouts() {
  std::lock_guard lock(timeoutsMutex_);
  return timeouts_;
}

void DeviceCore::RecordErrors(std::uint32_t errors) {
  if (errors == 0) return;
  errors_.fetch_or(errors, std::memory_order_acq_rel);
  RecordEvents(kEventErr);
}

std::uint32_t DeviceCore::TakeWatchedEvents() {
  const std::uint32_t mask = eventMask();
  const std::uint32_t events = events_.fetch_and(~mask, std::memory_order_acq_rel);
  return events & mask;
}

void DeviceCore::SetEventMask(std::uint32_t mask) {
  eventMask_.store(mask, std::memory_order_release);
  // As on Windows, a new mask starts a new history: what happened before is not reported as an
  // event (line errors stay recorded for ClearErrors).
  PollLines();
  events_.store(0, std::memory_order_release);
}

int DeviceCore::PollLines() {
  const LineWatch::Result result = lines_.Poll();
  if (result.failure != 0) return result.failure;
  RecordErrors(result.changes.errors);
  RecordEvents(result.changes.events);
  return 0;
}

}  // namespace platform::posix
