// A worker thread's own message queue: any thread posts, first in first out; the worker takes
// messages without waiting and sleeps until input arrives or an event is set (PostThreadMessage,
// PeekMessage and MsgWaitForMultipleObjects on Windows).
#pragma once

#include <functional>
#include <memory>

#include "platform/event.h"
#include "platform/message_window.h"
#include "platform/outcome.h"

namespace platform {

class ThreadMessageQueue {
 public:
  struct Impl;

  static std::shared_ptr<ThreadMessageQueue> Create(Outcome* failure = nullptr);
  ~ThreadMessageQueue();
  ThreadMessageQueue(const ThreadMessageQueue&) = delete;
  ThreadMessageQueue& operator=(const ThreadMessageQueue&) = delete;

  // The worker calls this first, on its own thread, before it takes or waits.
  void AttachToCurrentThread();

  // Any thread. Succeeds from creation until Close; a message posted before the worker attached
  // is delivered once it has.
  bool Post(const Message& message);

  // Worker thread: takes the oldest message, or returns false when there is none.
  bool Take(Message& message);

  enum class WaitResult { EventSet, InputArrived, Failed };
  // Worker thread: sleeps until the event is set (that wins when both hold) or a message arrived
  // since the last Take that found the queue empty.
  WaitResult WaitForInputOr(Event& event);

  // Worker thread, as it ends: no post succeeds afterwards, and every message still queued is
  // handed to dropper so that what it owns is released. Destroying a queue that was never closed
  // releases the messages themselves but not what they own, so owners close it first.
  void Close(const std::function<void(const Message&)>& dropper);

 private:
  explicit ThreadMessageQueue(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
