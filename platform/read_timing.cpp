#include "platform/read_timing.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::uint32_t kMaxDword = 0xFFFFFFFFu;
// Past about 30 years a limit never ends a wait that anybody is still looking at, and keeping
// clear of the clock's range keeps the sums from overflowing.
constexpr std::uint64_t kNoLimitMilliseconds = std::uint64_t{1} << 40;

constexpr ReadStep kDone{true, Clock::time_point::max()};

}  // namespace

Clock::time_point AfterMilliseconds(Clock::time_point start, std::uint64_t milliseconds) {
  if (milliseconds >= kNoLimitMilliseconds) return Clock::time_point::max();
  return start + std::chrono::milliseconds(milliseconds);
}

ReadTiming::ReadTiming(const Timeouts& timeouts, std::uint32_t count, Clock::time_point start)
    : count_(count), start_(start) {
  const std::uint64_t total =
      std::uint64_t{timeouts.readTotalMultiplier} * count + timeouts.readTotalConstant;
  if (timeouts.readInterval == kMaxDword && total == 0) {
    mode_ = Mode::Immediate;
  } else if (timeouts.readInterval == kMaxDword && timeouts.readTotalMultiplier == kMaxDword &&
             timeouts.readTotalConstant != 0 && timeouts.readTotalConstant != kMaxDword) {
    mode_ = Mode::FirstByte;
    totalDeadline_ = AfterMilliseconds(start, timeouts.readTotalConstant);
  } else {
    mode_ = Mode::Limits;
    if (total != 0) totalDeadline_ = AfterMilliseconds(start, total);
    interval_ = std::chrono::milliseconds(timeouts.readInterval);
  }
}

ReadStep ReadTiming::Next(std::uint32_t gathered, Clock::time_point lastGathered,
                          Clock::time_point now) const {
  if (gathered >= count_) return kDone;
  switch (mode_) {
    case Mode::Immediate:
      return kDone;
    case Mode::FirstByte:
      if (gathered > 0 || now >= totalDeadline_) return kDone;
      return {false, totalDeadline_};
    case Mode::Limits:
      break;
  }
  if (now >= totalDeadline_) return kDone;
  Clock::time_point wakeAt = totalDeadline_;
  // The interval runs only once a byte has come, so a read never ends empty through it.
  if (interval_.count() != 0 && gathered > 0) {
    const Clock::time_point quietSince = std::max(lastGathered, start_);
    const Clock::time_point intervalEnd =
        AfterMilliseconds(quietSince, static_cast<std::uint64_t>(interval_.count()));
    if (now >= intervalEnd) return kDone;
    wakeAt = std::min(wakeAt, intervalEnd);
  }
  return {false, wakeAt};
}

WriteTiming::WriteTiming(const Timeouts& timeouts, std::uint32_t count, Clock::time_point start) {
  const std::uint64_t total =
      std::uint64_t{timeouts.writeTotalMultiplier} * count + timeouts.writeTotalConstant;
  if (total != 0) deadline_ = AfterMilliseconds(start, total);
}

}  // namespace platform
