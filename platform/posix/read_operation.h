// A read on a terminal device, completed as Windows completes a ReadFile: from the layer's input
// queue at once when it holds enough, else pending until the time-out rules (read_timing.h) end
// it, a purge or cancel aborts it, or the device goes away. While reads are served from the
// queue, the device is read ahead every kReadAheadEvery bytes taken: a pseudo-terminal or a
// driver holds only a few KB, and a writer that finds it full waits until somebody reads.
//
// Threads: the reading thread starts, moves along and cancels it; only abort_ is touched by
// other threads (AbortRequest is made for that).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/posix/abort_request.h"
#include "platform/posix/device_core.h"
#include "platform/posix/operation.h"
#include "platform/read_timing.h"

namespace platform::posix {

class ReadOperation final : public Operation {
 public:
  ReadOperation(const void* device, DeviceCore& core, UniqueFd wake)
      : Operation(device, OperationKind::Read), core_(core), abort_(std::move(wake)) {}

  Outcome Start(void* buffer, std::uint32_t count, std::uint32_t& bytesRead, AsyncRecord& record);
  // Whole reads of `count` that the queue holds, at most `most` bytes (SerialDevice::ReadQueued);
  // none while a read is pending.
  std::uint32_t TakeQueued(void* buffer, std::uint32_t count, std::uint32_t most);
  // Any thread: ends the pending read as Aborted (a purge).
  void RequestAbort() { abort_.Request(); }

  void AddWatches(std::vector<pollfd>& watches, Clock::time_point& deadline) override;
  void Progress(std::span<const pollfd> watches) override;

 private:
  static constexpr std::size_t kReadAheadEvery = 1024;

  std::uint32_t Done() const override { return gathered_; }
  // Counts bytes taken from the queue, and reads the device ahead when their time has come.
  void ReadAhead(std::size_t taken);
  // Moves what the queue holds into the caller's buffer, as far as the read asked.
  void Gather(Clock::time_point now);

  DeviceCore& core_;
  AbortRequest abort_;

  // The pending read.
  std::byte* buffer_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint32_t gathered_ = 0;
  Clock::time_point lastGathered_{};
  ReadTiming timing_;
  Clock::time_point wakeAt_ = Clock::time_point::max();
  std::uint64_t number_ = 0;

  // Bytes taken from the queue since the device was last read (the read-ahead's count).
  std::size_t takenSinceFill_ = 0;
};

}  // namespace platform::posix
