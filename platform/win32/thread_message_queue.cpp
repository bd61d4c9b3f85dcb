// A worker's message queue is its Windows thread queue: PostThreadMessageA, PeekMessageA and
// MsgWaitForMultipleObjectsEx. Windows makes that queue only at the thread's first message call,
// so posts that come before the worker attached are kept here, in order, and taken first.
//
// Threads: closed, attached and threadId are guarded by lock; Post reads them and posts while
// holding it, so a post either lands before Close looks at the queues or fails. early is filled
// by posters under lock until the worker attaches; from then on no poster touches it and only
// the worker thread uses it, without the lock. workerAttached is the worker's own copy of
// attached, so that Take and WaitForInputOr need no lock.
#include "platform/thread_message_queue.h"

#include <deque>
#include <mutex>
#include <new>

#include "platform/win32/event_impl.h"
#include "platform/win32/windows_headers.h"

namespace platform {

struct ThreadMessageQueue::Impl {
  std::mutex lock;
  bool closed = false;
  bool attached = false;
  DWORD threadId = 0;
  std::deque<Message> early;
  bool workerAttached = false;
};

namespace {

// With this window filter PeekMessage takes only thread messages (no window): what Post posted.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

Message ToMessage(const MSG& msg) {
  return Message{msg.message, static_cast<std::uintptr_t>(msg.wParam),
                 static_cast<std::intptr_t>(msg.lParam)};
}

}  // namespace

std::shared_ptr<ThreadMessageQueue> ThreadMessageQueue::Create(Outcome* /*failure*/) {
  // Nothing of the system is made until the worker attaches.
  return std::shared_ptr<ThreadMessageQueue>(new ThreadMessageQueue(std::make_unique<Impl>()));
}

ThreadMessageQueue::ThreadMessageQueue(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ThreadMessageQueue::~ThreadMessageQueue() = default;

void ThreadMessageQueue::AttachToCurrentThread() {
  MSG msg{};
  PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // makes this thread's queue
  std::lock_guard guard(impl_->lock);
  impl_->threadId = GetCurrentThreadId();
  impl_->attached = true;
  impl_->workerAttached = true;
}

bool ThreadMessageQueue::Post(const Message& message) {
  std::lock_guard guard(impl_->lock);
  if (impl_->closed) return false;
  if (!impl_->attached) {
    try {
      impl_->early.push_back(message);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  return PostThreadMessageA(impl_->threadId, message.message, static_cast<WPARAM>(message.wParam),
                            static_cast<LPARAM>(message.lParam)) != FALSE;
}

bool ThreadMessageQueue::Take(Message& message) {
  // A worker that forgot to attach would otherwise wait for ever for posts kept here.
  if (!impl_->workerAttached) AttachToCurrentThread();
  if (!impl_->early.empty()) {
    message = impl_->early.front();
    impl_->early.pop_front();
    return true;
  }
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A window of this thread gets its own messages, as any message loop would hand them on.
    if (msg.hwnd != nullptr) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    message = ToMessage(msg);
    return true;
  }
  return false;
}

ThreadMessageQueue::WaitResult ThreadMessageQueue::WaitForInputOr(Event& event) {
  if (!impl_->workerAttached) AttachToCurrentThread();
  if (!impl_->early.empty()) return event.IsSet() ? WaitResult::EventSet : WaitResult::InputArrived;
  HANDLE handle = event.impl().handle.get();
  // MWMO_INPUTAVAILABLE also wakes for messages that were already queued when Take last looked,
  // so no post can be slept through. The event has the lower slot and so wins when both hold.
  switch (MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE)) {
    case WAIT_OBJECT_0:
      return WaitResult::EventSet;
    case WAIT_OBJECT_0 + 1:
      return WaitResult::InputArrived;
    default:
      return WaitResult::Failed;
  }
}

void ThreadMessageQueue::Close(const std::function<void(const Message&)>& dropper) {
  bool attached = false;
  {
    std::lock_guard guard(impl_->lock);
    impl_->closed = true;
    attached = impl_->attached;
  }
  while (!impl_->early.empty()) {
    const Message message = impl_->early.front();
    impl_->early.pop_front();
    if (dropper) dropper(message);
  }
  if (!attached) return;
  MSG msg{};
  while (PeekMessageA(&msg, kThreadMessagesOnly, 0, 0, PM_REMOVE)) {
    if (dropper) dropper(ToMessage(msg));
  }
}

}  // namespace platform
