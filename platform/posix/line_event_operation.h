// A wait for line events (WaitCommEvent): ends when one of the watched events has happened,
// with those events. Line errors are recorded as bytes enter the input queue (the driver's error
// marks) and from the driver's error counters; carrier and ring changes from its counters or
// modem lines, which the wait looks at every kLinePollPeriod where the driver has either. A
// device that reports none (a pseudo-terminal) leaves the wait pending with no deadline.
//
// While no read is pending, the wait also brings bytes into the input queue (as a driver
// receives while nobody reads), so that errors in them are seen, and it notices a device that
// has gone away. While a read is pending, the read does both and reports the vanished device.
//
// Threads: the reading thread starts, moves along and cancels it.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/posix/device_core.h"
#include "platform/posix/operation.h"

namespace platform::posix {

class LineEventOperation final : public Operation {
 public:
  static constexpr std::chrono::milliseconds kLinePollPeriod{50};

  LineEventOperation(const void* device, DeviceCore& core, const Operation& read)
      : Operation(device, OperationKind::LineEventWait), core_(core), read_(read) {}

  Outcome Start(std::uint32_t& eventMask, AsyncRecord& record);

  void AddWatches(std::vector<pollfd>& watches, Clock::time_point& deadline) override;
  void Progress(std::span<const pollfd> watches) override;

 private:
  std::uint32_t Done() const override { return 0; }
  bool PollsLines() const;
  // Ends the wait when watched events are waiting; true when it did.
  bool FinishWithEvents();

  DeviceCore& core_;
  const Operation& read_;

  // The pending wait.
  std::uint32_t* eventMask_ = nullptr;
  Clock::time_point nextLinePoll_ = Clock::time_point::max();
  bool watchingDevice_ = false;  // whether the last AddWatches named the device
};

}  // namespace platform::posix
