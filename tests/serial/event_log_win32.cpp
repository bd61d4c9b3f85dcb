// The Windows half of the event log: the notification window is a window of this thread, so
// new input in the thread's message queue is what wakes the owner, and the owner's loop takes
// that input (the window's wake-up among it), as any message loop does; CPU time comes from
// GetProcessTimes.
#include "platform/win32/windows_headers.h"
#include "tests/serial/event_log.h"

namespace serial_test {

void WaitForNotifications(serial::TComm&, std::chrono::milliseconds upTo) {
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(upTo.count()), QS_ALLINPUT,
                              MWMO_INPUTAVAILABLE);
  // Left in the queue, a message would end every later wait at once.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    DispatchMessageA(&msg);
}

std::chrono::microseconds ProcessCpuTime() {
  FILETIME created{}, exited{}, kernel{}, user{};
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto total = [](const FILETIME& t) {  // in units of 100 ns
    const ULONGLONG ticks = (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return std::chrono::microseconds(ticks / 10);
  };
  return total(kernel) + total(user);
}

}  // namespace serial_test
