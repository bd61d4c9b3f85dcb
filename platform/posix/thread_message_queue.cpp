// A worker's message queue on Linux: a deque under a mutex, and an event that is set while input
// may wait, so the worker can sleep on it together with its stop event.
//
// Threads: any thread posts under `mutex`; the worker takes, waits and closes. `input` is set by
// posters and reset by the worker only when it found the queue empty, both under `mutex`, so a
// post is never missed between the worker's look and its sleep.
#include "platform/thread_message_queue.h"

#include <deque>
#include <mutex>

#include "platform/wait.h"

namespace platform {

struct ThreadMessageQueue::Impl {
  std::mutex mutex;
  std::deque<Message> messages;
  bool closed = false;
  Event input;
};

std::shared_ptr<ThreadMessageQueue> ThreadMessageQueue::Create(Outcome* failure) {
  std::optional<Event> input = Event::Create(false, failure);
  if (!input) return nullptr;
  auto impl = std::unique_ptr<Impl>(new Impl{{}, {}, false, std::move(*input)});
  return std::shared_ptr<ThreadMessageQueue>(new ThreadMessageQueue(std::move(impl)));
}

ThreadMessageQueue::ThreadMessageQueue(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ThreadMessageQueue::~ThreadMessageQueue() = default;

void ThreadMessageQueue::AttachToCurrentThread() {}

bool ThreadMessageQueue::Post(const Message& message) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->closed) return false;
  impl_->messages.push_back(message);
  if (!impl_->input.IsSet()) impl_->input.Set();
  return true;
}

bool ThreadMessageQueue::Take(Message& message) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->messages.empty()) {
    impl_->input.Reset();
    return false;
  }
  message = impl_->messages.front();
  impl_->messages.pop_front();
  return true;
}

ThreadMessageQueue::WaitResult ThreadMessageQueue::WaitForInputOr(Event& event) {
  Event* events[] = {&event, &impl_->input};
  const platform::WaitResult result = WaitForAny(events);
  if (result.signalled(0)) return WaitResult::EventSet;
  if (result.signalled(1)) return WaitResult::InputArrived;
  return WaitResult::Failed;
}

void ThreadMessageQueue::Close(const std::function<void(const Message&)>& dropper) {
  std::deque<Message> left;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->closed = true;
    left.swap(impl_->messages);
  }
  if (dropper)
    for (const Message& message : left)
      dropper(message);
}

}  // namespace platform
