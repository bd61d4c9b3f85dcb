// A write on a terminal device, completed as Windows completes a WriteFile: at once when the
// driver takes every byte, else pending while the rest goes out as the driver makes room, until
// all is written, the write time-out ends it with what was written so far, a purge or cancel
// aborts it, or the device goes away.
//
// Threads: the writing thread starts, moves along and cancels it; only abort_ is touched by
// other threads (AbortRequest is made for that).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/posix/abort_request.h"
#include "platform/posix/device_core.h"
#include "platform/posix/operation.h"
#include "platform/read_timing.h"

namespace platform::posix {

class WriteOperation final : public Operation {
 public:
  WriteOperation(const void* device, DeviceCore& core, UniqueFd wake)
      : Operation(device, OperationKind::Write), core_(core), abort_(std::move(wake)) {}

  Outcome Start(const void* data, std::uint32_t count, std::uint32_t& bytesWritten,
                AsyncRecord& record);
  // Any thread: ends the pending write as Aborted (a purge).
  void RequestAbort() { abort_.Request(); }

  void AddWatches(std::vector<pollfd>& watches, Clock::time_point& deadline) override;
  void Progress(std::span<const pollfd> watches) override;

 private:
  std::uint32_t Done() const override { return written_; }
  // Writes as much of the rest as the driver takes now; errno on failure, else 0.
  int WriteSome();

  DeviceCore& core_;
  AbortRequest abort_;

  // The write in progress.
  const std::byte* data_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint32_t written_ = 0;
  WriteTiming timing_;
  std::uint64_t number_ = 0;
};

}  // namespace platform::posix
