// The receive worker: waits on an open port for bytes and line events and posts each to the
// component's notification window. It never calls the component; the component frees it after
// it has ended.
//
// Threads: the fields below are written by the owner before Resume() and only read afterwards
// by the worker. Everything the body makes (buffer, records, events) lives on its own stack and
// is released only after every operation that can write into it has ended.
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
};

}  // namespace serial
