// The notification window's calls that are the same on every system: posting through a target,
// the run handler and the marks. Threads: see platform/message_window_core.h.
#include "platform/message_window.h"

#include <utility>

#include "platform/message_window_core.h"

namespace platform {

bool MessageWindow::Target::Post(std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) const {
  if (!shared_) return false;
  MessageWindowCore& core = CoreOf(*shared_);
  // The lambda may hold a plain reference because shared_ keeps the core alive throughout the
  // call, even if the window is destroyed meanwhile.
  return core.queue.Post(Message{message, wParam, lParam}, [&core] { return core.Wake(); });
}

bool MessageWindow::Target::PostUnwoken(std::uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam) const {
  return shared_ && CoreOf(*shared_).queue.PostUnwoken({message, wParam, lParam});
}

std::size_t MessageWindow::Target::PostUnwoken(std::span<const Message> messages) const {
  return shared_ ? CoreOf(*shared_).queue.PostUnwoken(messages) : 0;
}

void MessageWindow::Target::WakeOwner() const {
  if (!shared_) return;
  MessageWindowCore& core = CoreOf(*shared_);
  // Settles the wake-up that PostUnwoken may have left owing; a poster that ends its batch without
  // this or a Post can leave messages lying unnoticed.
  core.queue.WakeIfOwed([&core] { return core.Wake(); });
}

bool MessageWindow::Target::WaitForRoom(std::size_t limit, std::uint32_t timeoutMs) const {
  // A target without a window has no queue to fill, so its poster is never held back; its next
  // post returns false.
  if (!shared_) return true;
  MessageWindowCore& core = CoreOf(*shared_);
  return core.queue.WaitForRoom(limit, timeoutMs, [&core] { core.WantRoom(); });
}

void MessageWindow::SetRunHandler(std::uint32_t message, RunHandler run) {
  MessageWindowCore& core = CoreOf(*shared_);
  core.runMessage = message;
  core.run = std::move(run);
}

bool MessageWindow::PostMark() {
  MessageWindowCore& core = CoreOf(*shared_);
  // Counted only once queued: a mark that failed or threw would otherwise keep MarksAhead above
  // zero for good. Delivery runs on this same thread, so it cannot pass the mark before the count
  // rises.
  if (!core.queue.Post(QueuedMessage::Mark(), [&core] { return core.Wake(); })) return false;
  ++core.marksPosted;
  return true;
}

std::uint64_t MessageWindow::MarksAhead() const {
  const MessageWindowCore& core = CoreOf(*shared_);
  // Three marks posted and one passed gives 2.
  return core.marksPosted - core.marksPassed;
}

}  // namespace platform
