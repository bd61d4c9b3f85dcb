// The receive worker: waits on an open port for bytes and line events and posts each to the
// component's notification window. It never calls the component; the component frees it after
// it has ended.
//
// Threads: the public fields are written by the owner before Resume() and only read afterwards
// by the worker. Everything the body makes (buffer, records, events: RunState) lives on its own
// stack and is released only after every operation that can write into it has ended and been
// collected.
#pragma once

#include <cstdint>

#include "platform/async_record.h"
#include "platform/event.h"
#include "platform/message_window.h"
#include "platform/serial_device.h"
#include "serial/comm_types.h"
#include "serial/thread.h"

namespace serial {

class TReadThread : public TThread {
 public:
  TReadThread() = default;
  ~TReadThread() override;

  platform::SerialDevice* CommHandle = nullptr;
  platform::Event* CloseEvent = nullptr;
  platform::MessageWindow::Target NotifyWindow;
  Word ReadBufferSize = 2048;
  Word ReadLength = 1;

 protected:
  void Execute() override;

 private:
  struct RunState;  // the buffer, records, events and counts of one run

  bool SetUp(RunState& run);
  void ServeUntilStop(RunState& run);
  bool ArmStatusWait(RunState& run);
  bool ReadUntilPending(RunState& run);
  bool FinishRead(RunState& run);
  bool DecodeLineEvents(RunState& run, bool collect);
  bool DeliverBytes(const char* buffer, std::uint32_t count);
  bool Post(std::uint32_t message, std::intptr_t lParam);
  void RequestHangup() noexcept;
  bool EndsQuietly(const platform::Outcome& outcome) const;
  void StopWatchingLineEvents(RunState& run);
  void CollectPending(RunState& run);
  bool CloseSignalled() const { return CloseEvent->IsSet(); }
  void WakeOwner();

  // Data notices posted since the owner was last woken (this thread's alone).
  std::uint32_t UnwokenPosts = 0;
};

}  // namespace serial
