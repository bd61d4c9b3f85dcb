/*
 * Turns the callbacks of a TComm into plain records that a test can count and compare, and drives
 * their delivery from the test's own thread. Attach binds handlers that append to the log, and
 * those run when the notification window delivers, which PumpUntil makes it do. So a test attaches
 * first, then pumps, then looks at the log. The handlers keep the log's address, so the log has to
 * stay in place while the component can still call them.
 */
#include "tests/serial/event_log.h"

#include <algorithm>

namespace serial_test {

std::ostream& operator<<(std::ostream& out, const Notice& notice) {
  out << "{" << notice.message << ", " << notice.value;
  if (!notice.data.empty()) out << ", " << notice.data.size() << " bytes";
  return out << "}";
}

void EventLog::Attach(serial::TComm& comm) {
  comm.SetOnReceiveData([this](serial::TComm&, const char* buffer, serial::Word length) {
    notices.push_back({serial::COMM_DATA_RECEIVED, 0, std::string(buffer, length)});
    received.append(buffer, length);
    // Reads one byte past the data, so the sender must supply length + 1 readable bytes. One miss
    // clears the flag for good.
    if (buffer[length] != '\0') terminated = false;
  });
  comm.SetOnReceiveError([this](serial::TComm&, serial::Cardinal mask) {
    notices.push_back({serial::COMM_RECEIVE_ERROR, mask, {}});
  });
  comm.SetOnRequestHangup([this](serial::TComm&) {
    notices.push_back({serial::COMM_REQUEST_HANGUP, 0, {}});
  });
  comm.SetOnModemStateChange([this](serial::TComm&, serial::Cardinal bits) {
    notices.push_back({serial::COMM_MODEM_STATE, bits, {}});
  });
  comm.SetOnSendDataEmpty([this](serial::TComm&) {
    notices.push_back({serial::COMM_SEND_EMPTY, 0, {}});
  });
}

int EventLog::Count(std::uint32_t message) const {
  return static_cast<int>(std::count_if(
      notices.begin(), notices.end(), [message](const Notice& n) { return n.message == message; }));
}

std::vector<std::string> EventLog::Chunks() const {
  std::vector<std::string> chunks;
  for (const Notice& n : notices)
    if (n.message == serial::COMM_DATA_RECEIVED) chunks.push_back(n.data);
  return chunks;
}

bool PumpUntil(serial::TComm& comm, const std::function<bool()>& done,
               std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    comm.NotifyWindow().DeliverPending();
    // Checked before the deadline, so a condition already met succeeds even with a zero deadline.
    if (done()) return true;
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= 0ms) return false;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
    // The cast drops fractions: with 0.4 ms left, ms is 0, and the added 1 avoids a busy loop of
    // zero waits. The cap has `done` checked again about every 50 ms, even if nothing wakes the
    // window.
    WaitForNotifications(comm, std::chrono::milliseconds(std::min<long long>(ms + 1, 50)));
  }
}

void PumpFor(serial::TComm& comm, std::chrono::milliseconds span) {
  PumpUntil(
      comm, [] { return false; }, span);
}

}  // namespace serial_test
