// When a read or a write on a serial device ends, by Windows' time-out rules (COMMTIMEOUTS, see
// Timeouts in platform/serial_device.h). Pure: the caller says what time it is, so the rules can
// be checked without a clock.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/serial_device.h"

namespace platform {

using Clock = std::chrono::steady_clock;  // the clock of the layer's waits and time-outs

// What a read that has not ended yet should do at one moment.
struct ReadStep {
  bool complete = false;
  // Not complete: when to look again even if no byte comes (max: only when a byte comes).
  Clock::time_point wakeAt = Clock::time_point::max();

  bool operator==(const ReadStep&) const = default;
};

class ReadTiming {
 public:
  ReadTiming() = default;
  ReadTiming(const Timeouts& timeouts, std::uint32_t count, Clock::time_point start);

  // gathered: the bytes the read holds now; lastGathered: when the latest of them came (the start
  // for bytes that were waiting already).
  ReadStep Next(std::uint32_t gathered, Clock::time_point lastGathered,
                Clock::time_point now) const;

 private:
  enum class Mode {
    Immediate,  // interval MAXDWORD, no totals: whatever is there, even nothing
    FirstByte,  // interval and multiplier MAXDWORD, a constant: at once with bytes, else the first
    Limits,     // the interval and the total limit, each where set
  };

  Mode mode_ = Mode::Limits;
  std::uint32_t count_ = 0;
  Clock::time_point start_{};
  Clock::time_point totalDeadline_ = Clock::time_point::max();
  std::chrono::milliseconds interval_{0};  // 0: no interval limit
};

class WriteTiming {
 public:
  WriteTiming() = default;
  WriteTiming(const Timeouts& timeouts, std::uint32_t count, Clock::time_point start);

  // When the write ends with what it has written so far (max: never; it waits for every byte).
  Clock::time_point deadline() const { return deadline_; }
  bool Expired(Clock::time_point now) const { return now >= deadline_; }

 private:
  Clock::time_point deadline_ = Clock::time_point::max();
};

// start + milliseconds, where a span beyond any useful wait counts as no limit (max).
Clock::time_point AfterMilliseconds(Clock::time_point start, std::uint64_t milliseconds);

}  // namespace platform
