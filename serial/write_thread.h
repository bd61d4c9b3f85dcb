// The send worker: takes write requests from its own message queue, writes each completely in
// posting order, releases each block, and announces an empty queue.
//
// Threads: the fields below are written by the owner before Resume() and only read afterwards by
// the worker, except *SendEmptyFlag, a one-byte flag that both write and nobody reads (atomic so
// that the two stores are well defined).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/event.h"
#include "platform/message_window.h"
#include "platform/serial_device.h"
#include "platform/thread_message_queue.h"
#include "serial/comm_types.h"
#include "serial/thread.h"

namespace serial {

class TWriteThread : public TThread {
 public:
  TWriteThread() = default;
  ~TWriteThread() override;

  platform::SerialDevice* CommHandle = nullptr;
  platform::Event* CloseEvent = nullptr;
  platform::MessageWindow::Target NotifyWindow;
  std::atomic<bool>* SendEmptyFlag = nullptr;
  // The worker's own queue; the component posts COMM_WRITE_REQUEST to it.
  std::shared_ptr<platform::ThreadMessageQueue> MessageQueue;

 protected:
  void Execute() override;
};

}  // namespace serial
