// Linux internals of Event and of the asynchronous operations that signal one.
//
// An Event is an eventfd plus a flag. The flag is the truth and is read without a system call;
// the eventfd is readable while the flag is set and a thread polls it, so poll() can wait for it.
// A thread enters as a poller before it looks at the flag and polls, and leaves once poll has
// returned; Set writes the eventfd only while a poller is in, and entering writes it for a flag
// already set. So the completion of a pending operation, which sets its event on the thread that
// waits for it after its poll (below), costs no write and no read of the eventfd. Set, Reset and
// the pollers' count change under a small mutex, so the flag and the eventfd never disagree for
// a poller.
//
// Linux has no kernel-side asynchronous serial I/O, so a pending operation is work the layer does
// itself: the device attaches a PendingWork to the event of the operation's record, and
// WaitForAny, on the thread that waits for that event (the thread that started the operation),
// polls the descriptors the work names and lets it progress; when the operation ends, the work
// detaches itself and sets the event. Other threads never touch `work`; a purge from another
// thread asks the work to end through the device's own wake-up descriptor.
#pragma once

#include <poll.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <span>
#include <vector>

#include "platform/event.h"

namespace platform::posix {

using Clock = std::chrono::steady_clock;

class PendingWork {
 public:
  virtual ~PendingWork() = default;
  // Appends the descriptors to watch, and lowers *deadline to the moment at which the operation
  // must be looked at again even if nothing became ready (a time-out).
  virtual void AddWatches(std::vector<pollfd>& watches, Clock::time_point& deadline) = 0;
  // After every wake-up, with the results for the descriptors it appended. Sets the event (and
  // detaches) when the operation has ended.
  virtual void Progress(std::span<const pollfd> watches) = 0;
};

}  // namespace platform::posix

namespace platform {

struct Event::Impl {
  // Around a poll of `fd`: the eventfd is readable while the flag is set from now until Leave.
  void EnterPoll();
  void LeavePoll();

  int fd = -1;  // eventfd, non-blocking; readable while signalled and polled
  std::atomic<bool> signalled{false};
  std::mutex change;                   // serialises Set, Reset, EnterPoll and LeavePoll
  int pollers = 0;                     // under `change`
  bool written = false;                // under `change`: the eventfd holds a count
  posix::PendingWork* work = nullptr;  // waiting thread only
};

}  // namespace platform
