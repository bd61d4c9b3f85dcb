// The notification window on Linux: the queue of notice_queue.h, an eventfd that is readable
// while the queue holds messages, and one that a poster waiting for room makes readable, for
// the owner's event loop to watch.
//
// Threads: the queue is any thread's (it locks itself); the eventfd is written by posters with
// the queue's lock held and read by the owner with it held, so a wake-up is never cleared for
// messages the owner has not taken. `handler`, `dropper`, `runMessage`, `run`, `taken`, `next`,
// `destroyed` and the mark counts are the owner thread's alone. Targets share ownership of Shared,
// so a post after the window is gone finds the queue closed and fails instead of touching freed
// memory.
#include "platform/message_window.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <span>
#include <vector>

#include "platform/message_window_core.h"

namespace platform {

struct MessageWindow::Shared final : MessageWindowCore {
  int wakeFd = -1;
  int roomFd = -1;

  ~Shared() {
    if (wakeFd >= 0) close(wakeFd);
    if (roomFd >= 0) close(roomFd);
  }

  bool Wake() const override {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
    return true;  // a counter that is full is readable all the same
  }
  void ClearWake() const {
    std::uint64_t count;
    [[maybe_unused]] const ssize_t n = read(wakeFd, &count, sizeof count);
  }
  void WantRoom() const override {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(roomFd, &one, sizeof one);
  }
};

MessageWindowCore& CoreOf(MessageWindow::Shared& shared) {
  return shared;
}

std::unique_ptr<MessageWindow> MessageWindow::Create(Handler handler, Dropper dropper,
                                                     Outcome* failure) {
  auto shared = std::make_shared<Shared>();
  shared->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (shared->wakeFd >= 0) shared->roomFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (shared->wakeFd < 0 || shared->roomFd < 0) {
    if (failure) *failure = Outcome::Of(Status::Failed, errno);
    return nullptr;
  }
  shared->handler = std::move(handler);
  shared->dropper = std::move(dropper);
  return std::unique_ptr<MessageWindow>(new MessageWindow(std::move(shared)));
}

MessageWindow::MessageWindow(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

MessageWindow::~MessageWindow() {
  const std::vector<QueuedMessage> left = shared_->queue.Close([] {});
  shared_->destroyed = true;
  if (shared_->dropper) {
    DropMessages(std::span(shared_->taken).subspan(shared_->next), shared_->dropper);
    DropMessages(left, shared_->dropper);
  }
  shared_->next = shared_->taken.size();
}

void MessageWindow::DeliverInSlices(std::chrono::nanoseconds, Scheduler) {}

int MessageWindow::WakeHandle() const {
  return shared_->wakeFd;
}

int MessageWindow::RoomWantedHandle() const {
  return shared_->roomFd;
}

bool MessageWindow::TakeRoomWanted() {
  std::uint64_t count = 0;
  return read(shared_->roomFd, &count, sizeof count) == sizeof count;
}

std::size_t MessageWindow::DeliverPending(std::chrono::nanoseconds budget) {
  // Keep Shared alive on our own: a handler may destroy the window.
  const std::shared_ptr<Shared> shared = shared_;
  if (shared->next == shared->taken.size()) {
    shared->taken.clear();
    shared->next = 0;
    shared->queue.TakeAll(shared->taken, [&shared] { shared->ClearWake(); });
  }
  const std::size_t delivered =
      DeliverTaken(shared->taken, shared->next, budget, shared->destroyed, shared->marksPassed,
                   shared->runMessage, shared->run, [&shared](const Message& message) {
                     if (shared->handler) shared->handler(message);
                   });
  if (!shared->destroyed && shared->next < shared->taken.size())
    shared->Wake();  // the rest are still waiting
  return delivered;
}

}  // namespace platform
