#include "platform/posix/line_events.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "platform/serial_device.h"

namespace platform::posix {
namespace {

// The errors by which a driver tells that the device itself is gone, as opposed to "this device
// has no such counters or lines".
bool DeviceGone(int error) {
  return error == EIO || error == ENXIO || error == ENODEV;
}

}  // namespace

LineChanges CompareSnapshots(const LineSnapshot& before, const LineSnapshot& after) {
  LineChanges changes;
  if (before.counters && after.counters) {
    const LineCounters& was = *before.counters;
    const LineCounters& is = *after.counters;
    // Counters only grow; "changed" rather than "grew" also survives their wrapping round.
    if (is.frame != was.frame) changes.errors |= kErrorFrame;
    if (is.overrun != was.overrun) changes.errors |= kErrorOverrun;
    if (is.parity != was.parity) changes.errors |= kErrorRxParity;
    if (is.brk != was.brk) changes.errors |= kErrorBreak;
    if (is.bufferOverrun != was.bufferOverrun) changes.errors |= kErrorRxOver;
    if (is.carrier != was.carrier) changes.events |= kEventRlsd;
    if (is.ring != was.ring) changes.events |= kEventRing;
  }
  if (before.lines && after.lines) {
    if ((*before.lines ^ *after.lines) & TIOCM_CD) changes.events |= kEventRlsd;
    // A ring shows as the indicator coming on.
    if (!(*before.lines & TIOCM_RI) && (*after.lines & TIOCM_RI)) changes.events |= kEventRing;
  }
  if (changes.errors != 0) changes.events |= kEventErr;
  return changes;
}

LineWatch::LineWatch(int fd) : fd_(fd) {
  int failure = 0;
  last_ = Look(failure);
  canReport_ = last_.counters || last_.lines;
}

LineSnapshot LineWatch::Look(int& failure) const {
  LineSnapshot snapshot;
  serial_icounter_struct counters{};
  if (ioctl(fd_, TIOCGICOUNT, &counters) == 0) {
    snapshot.counters =
        LineCounters{counters.frame,       counters.overrun, counters.parity, counters.brk,
                     counters.buf_overrun, counters.dcd,     counters.rng};
  } else if (DeviceGone(errno)) {
    failure = errno;
  }
  int lines = 0;
  if (ioctl(fd_, TIOCMGET, &lines) == 0) {
    snapshot.lines = lines;
  } else if (DeviceGone(errno)) {
    failure = errno;
  }
  return snapshot;
}

LineWatch::Result LineWatch::Poll() {
  Result result;
  if (!canReport_) return result;
  std::lock_guard lock(mutex_);
  LineSnapshot now = Look(result.failure);
  if (result.failure != 0) return result;
  result.changes = CompareSnapshots(last_, now);
  // A source that failed to answer this once keeps its last values, so it reports nothing new.
  if (!now.counters) now.counters = last_.counters;
  if (!now.lines) now.lines = last_.lines;
  last_ = now;
  return result;
}

}  // namespace platform::posix
