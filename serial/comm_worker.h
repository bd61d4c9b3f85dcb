// What the receive worker and the send worker have in common: the values the component hands
// them at open (the device, the stop event, the notification window's target), the hang-up
// request, the rule for failures that end a worker without a word, and ending an operation that
// is still pending before what it writes into goes away.
//
// Threads: the public fields are written by the owner before Resume() and only read afterwards
// by the worker; everything else here runs on the worker thread. *HangupNote is shared with the
// other worker and the owner and guards itself. The device is shared with the
// other worker and the owner, which the platform layer allows (serial_device.h).
#pragma once

#include <optional>

#include "platform/async_record.h"
#include "platform/event.h"
#include "platform/message_window.h"
#include "platform/outcome.h"
#include "platform/serial_device.h"
#include "serial/hangup_note.h"
#include "serial/thread.h"

namespace serial {

class TCommWorker : public TThread {
 public:
  platform::SerialDevice* CommHandle = nullptr;
  platform::Event* CloseEvent = nullptr;
  platform::MessageWindow::Target NotifyWindow;
  // The component's note of why this open's workers asked for a hang-up.
  THangupNote* HangupNote = nullptr;

 protected:
  TCommWorker() = default;

  bool CloseSignalled() const { return CloseEvent->IsSet(); }
  // Writes the reason (the failed operation's outcome; nullopt when none is known) into the
  // note, then posts COMM_REQUEST_HANGUP; the post's result is ignored, and so is a post that
  // could not even be queued. A failed allocation, and a failed post of another notice (the
  // owner's queue could take no more), are told as Outcome::OutOfMemory().
  void RequestHangup(const std::optional<platform::Outcome>& reason) noexcept;
  // A closed handle, or an operation that our own stop request aborted, is no failure to report.
  bool EndsQuietly(const platform::Outcome& outcome) const;
  // Asks the pending operation of this record to end and waits until it has: afterwards nothing
  // writes into its record or buffer any more.
  void CollectCancelled(platform::AsyncRecord& record);
};

}  // namespace serial
