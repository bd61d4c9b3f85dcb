// What the notification window is on every system: its queue, the owner's handlers and what
// the owner has taken and not yet delivered, and the marks. Each system's window (Shared)
// adds how the owner is woken; the calls that need nothing more are written once, in
// platform/message_window.cpp.
//
// Threads: `queue` is any thread's (it locks itself); every other field is the owner thread's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/message_window.h"
#include "platform/notice_queue.h"

namespace platform {

struct MessageWindowCore {
  NoticeQueue queue;
  MessageWindow::Handler handler;
  MessageWindow::Dropper dropper;
  std::uint32_t runMessage = 0;
  MessageWindow::RunHandler run;
  // The messages taken from the queue and not yet delivered. A handler may run a nested event
  // loop (a modal box) that delivers again; it goes on from here, so the order holds.
  std::vector<QueuedMessage> taken;
  std::size_t next = 0;
  bool destroyed = false;  // the window was destroyed, perhaps during a delivery
  std::uint64_t marksPosted = 0;
  std::uint64_t marksPassed = 0;

  // Called with the queue's lock held. False when the owner could not be woken now.
  virtual bool Wake() const = 0;
  // A poster waits for room: an owner that looks on a beat should look at once.
  virtual void WantRoom() const {}

 protected:
  ~MessageWindowCore() = default;
};

// Each system's window is its core.
MessageWindowCore& CoreOf(MessageWindow::Shared& shared);

}  // namespace platform
