// Line events and line errors as the driver reports them: its error and modem-line counters
// (TIOCGICOUNT) where it keeps them, else the modem lines themselves (TIOCMGET), looked at from
// time to time and compared with the last look. A device with neither (a pseudo-terminal)
// reports nothing, which is true: it has no line that could fail or change.
//
// Threads: LineWatch may be polled from any thread; a mutex keeps the last look whole.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

namespace platform::posix {

// The driver's counts of line errors and modem-line changes since it started (TIOCGICOUNT).
struct LineCounters {
  int frame = 0, overrun = 0, parity = 0, brk = 0, bufferOverrun = 0, carrier = 0, ring = 0;
};

// One look at the driver; empty where the driver could not answer.
struct LineSnapshot {
  std::optional<LineCounters> counters;
  std::optional<int> lines;  // TIOCM_* bits
};

// What happened between two looks, as line events (kEvent*) and line errors (kError*).
struct LineChanges {
  std::uint32_t events = 0;
  std::uint32_t errors = 0;
  bool operator==(const LineChanges&) const = default;
};

LineChanges CompareSnapshots(const LineSnapshot& before, const LineSnapshot& after);

class LineWatch {
 public:
  // Takes the first look; what the driver cannot report now it is taken never to report.
  explicit LineWatch(int fd);

  bool CanReport() const { return canReport_; }

  struct Result {
    LineChanges changes;
    int failure = 0;  // errno when the device has gone away; 0 otherwise
  };
  // Looks again and returns what changed since the last look.
  Result Poll();

 private:
  LineSnapshot Look(int& failure) const;

  const int fd_;
  bool canReport_ = false;  // fixed by the first look
  std::mutex mutex_;
  LineSnapshot last_;  // guarded by mutex_
};

}  // namespace platform::posix
