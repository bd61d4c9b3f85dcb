// The notification window on Linux: a queue guarded by a mutex, and an eventfd that is readable
// while the queue holds messages, for the owner's event loop to watch.
//
// Threads: posters lock `mutex` to append; the owner thread locks it to take the whole queue at
// once and delivers outside the lock, so posting never waits for a handler. `handler`, `dropper`,
// `taken`, `next` and `destroyed` are the owner thread's alone. Targets share ownership of Shared,
// so a post after the window is gone finds `closed` and fails instead of touching freed memory.
#include "platform/message_window.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace platform {

struct MessageWindow::Shared {
  std::mutex mutex;
  std::vector<Message> queue;       // guarded by mutex
  bool closed = false;              // guarded by mutex
  std::condition_variable drained;  // the owner took the queue
  bool wakeOwed = false;  // guarded by mutex: messages wait that nobody has woken the owner for
  int wakeFd = -1;
  Handler handler;
  Dropper dropper;
  // Owner thread: the messages taken from the queue and not yet delivered. A handler may run a
  // nested event loop (a modal box) that delivers again; it goes on from here, so the order holds.
  std::vector<Message> taken;
  std::size_t next = 0;
  bool destroyed = false;  // owner thread: the window was destroyed during a delivery

  ~Shared() {
    if (wakeFd >= 0) close(wakeFd);
  }

  void Wake() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
  }
  void ClearWake() const {
    std::uint64_t count;
    [[maybe_unused]] const ssize_t n = read(wakeFd, &count, sizeof count);
  }
};

bool MessageWindow::Target::Post(std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) const {
  if (!shared_) return false;
  bool wasEmpty;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->closed) return false;
    wasEmpty = shared_->queue.empty() || shared_->wakeOwed;
    shared_->wakeOwed = false;
    shared_->queue.push_back({message, wParam, lParam});
  }
  // One wake-up per batch: the owner takes everything that is queued when it wakes.
  if (wasEmpty) shared_->Wake();
  return true;
}

bool MessageWindow::Target::PostUnwoken(std::uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam) const {
  if (!shared_) return false;
  std::lock_guard lock(shared_->mutex);
  if (shared_->closed) return false;
  if (shared_->queue.empty()) shared_->wakeOwed = true;
  shared_->queue.push_back({message, wParam, lParam});
  return true;
}

bool MessageWindow::Target::WaitForRoom(std::size_t limit, std::uint32_t timeoutMs) const {
  if (!shared_) return true;
  std::unique_lock lock(shared_->mutex);
  return shared_->drained.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this, limit] {
    return shared_->closed || shared_->queue.size() < limit;
  });
}

std::size_t MessageWindow::Target::PostUnwoken(std::span<const Message> messages) const {
  if (!shared_ || messages.empty()) return 0;
  std::lock_guard lock(shared_->mutex);
  if (shared_->closed) return 0;
  if (shared_->queue.empty()) shared_->wakeOwed = true;
  shared_->queue.insert(shared_->queue.end(), messages.begin(), messages.end());
  return messages.size();
}

void MessageWindow::Target::WakeOwner() const {
  if (!shared_) return;
  bool owed;
  {
    std::lock_guard lock(shared_->mutex);
    owed = shared_->wakeOwed;
    shared_->wakeOwed = false;
  }
  if (owed) shared_->Wake();
}

std::unique_ptr<MessageWindow> MessageWindow::Create(Handler handler, Dropper dropper,
                                                     Outcome* failure) {
  auto shared = std::make_shared<Shared>();
  shared->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (shared->wakeFd < 0) {
    if (failure) *failure = Outcome::Of(Status::Failed, errno);
    return nullptr;
  }
  shared->handler = std::move(handler);
  shared->dropper = std::move(dropper);
  return std::unique_ptr<MessageWindow>(new MessageWindow(std::move(shared)));
}

MessageWindow::MessageWindow(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

MessageWindow::~MessageWindow() {
  std::vector<Message> left;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    left.swap(shared_->queue);
  }
  shared_->drained.notify_all();
  shared_->destroyed = true;
  if (shared_->dropper) {
    for (std::size_t i = shared_->next; i < shared_->taken.size(); ++i)
      shared_->dropper(shared_->taken[i]);
    for (const Message& message : left)
      shared_->dropper(message);
  }
  shared_->next = shared_->taken.size();
}

void MessageWindow::DeliverInSlices(std::chrono::nanoseconds, Scheduler) {}

int MessageWindow::WakeHandle() const {
  return shared_->wakeFd;
}

std::size_t MessageWindow::DeliverPending(std::chrono::nanoseconds budget) {
  // Keep Shared alive on our own: a handler may destroy the window.
  const std::shared_ptr<Shared> shared = shared_;
  if (shared->next == shared->taken.size()) {
    shared->taken.clear();
    shared->next = 0;
    {
      std::lock_guard lock(shared->mutex);
      shared->taken.swap(shared->queue);  // the two vectors trade capacity, so no allocation
      shared->ClearWake();
    }
    shared->drained.notify_all();
  }
  // The clock is read once per run of messages: a message costs far less than reading it.
  constexpr std::size_t kMessagesPerClockReading = 16;
  const bool timed = budget != std::chrono::nanoseconds::max();
  const auto deadline = timed ? std::chrono::steady_clock::now() + budget
                              : std::chrono::steady_clock::time_point::max();
  std::size_t delivered = 0;
  while (!shared->destroyed && shared->next < shared->taken.size()) {
    if (timed && delivered % kMessagesPerClockReading == kMessagesPerClockReading - 1 &&
        std::chrono::steady_clock::now() >= deadline) {
      shared->Wake();  // the rest are still waiting
      break;
    }
    const Message message = shared->taken[shared->next++];
    if (shared->handler) shared->handler(message);
    ++delivered;
  }
  return delivered;
}

}  // namespace platform
