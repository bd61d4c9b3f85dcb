// Records every event a TComm raises, in order, and pumps its notification window the way the
// window's event loop does: wait until the wake-up descriptor is readable, then deliver.
//
// Threads: owner thread only, like the component itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "serial/comm.h"

namespace serial_test {

using namespace std::chrono_literals;

struct Notice {
  std::uint32_t message = 0;  // COMM_DATA_RECEIVED, COMM_RECEIVE_ERROR, ...
  std::uint32_t value = 0;    // the mask or bit set; 0 otherwise
  std::string data;           // COMM_DATA_RECEIVED only
  bool operator==(const Notice&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Notice& notice);

class EventLog {
 public:
  // Binds every event of the component to this log.
  void Attach(serial::TComm& comm);

  std::vector<Notice> notices;
  std::string received;    // every received byte, in order
  bool terminated = true;  // every data block had its zero byte after the data

  int Count(std::uint32_t message) const;
  std::vector<std::string> Chunks() const;  // the data of each COMM_DATA_RECEIVED
};

// Delivers notifications until `done` holds or the deadline passes; true when it held.
bool PumpUntil(serial::TComm& comm, const std::function<bool()>& done,
               std::chrono::milliseconds deadline = 10s);
// Delivers notifications for the given time.
void PumpFor(serial::TComm& comm, std::chrono::milliseconds span);

// CPU time that this process has used so far, all threads together.
std::chrono::microseconds ProcessCpuTime();

// Sleeps until the component's notification window may have something to deliver, or the time
// is up (per system: event_log_posix.cpp, event_log_win32.cpp).
void WaitForNotifications(serial::TComm& comm, std::chrono::milliseconds upTo);

}  // namespace serial_test
