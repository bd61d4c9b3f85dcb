// The Linux half of the event log: the notification window wakes the owner through a
// descriptor, and the process's CPU time comes from getrusage.
#include <poll.h>
#include <sys/resource.h>

#include "tests/serial/event_log.h"

namespace serial_test {

void WaitForNotifications(serial::TComm& comm, std::chrono::milliseconds upTo) {
  pollfd wake{comm.NotifyWindow().WakeHandle(), POLLIN, 0};
  poll(&wake, 1, static_cast<int>(upTo.count()));
}

std::chrono::microseconds ProcessCpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto total = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  return total(usage.ru_utime) + total(usage.ru_stime);
}

}  // namespace serial_test
