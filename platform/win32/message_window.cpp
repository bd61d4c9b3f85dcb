// The notification window on Windows: the queue of notice_queue.h, and a message-only window
// (parent HWND_MESSAGE) of the owner thread to which one wake-up message is posted per batch.
// Whatever message loop the owner runs (Qt's, or a plain GetMessage loop) hands the wake-up to
// the window procedure, which delivers what waits.
//
// Why not one posted message per notice: Windows hands posted messages out before input and
// painting, so a device that outruns the window would hold both back for as long as it sends,
// and the system refuses posts beyond 10,000 waiting; and each post is a trip through the
// system (under Wine, through its server). One wake-up per batch, with delivery in slices that
// come back through the owner's own scheduler (DeliverInSlices), leaves the loop free to draw
// and take input between slices, as on Linux.
//
// Threads: the queue is any thread's (it locks itself). `hwnd` is guarded by the queue's lock:
// posters read it in the wake-up they pass to the queue, the destructor clears it as it closes
// the queue, so no wake-up can reach a destroyed window. `handler`, `dropper`, `runMessage`,
// `run`, `taken`, `next`, `destroyed`, the mark counts, `delivering`, `slice`, `later` and
// `resumeQueued` are the owner thread's alone.
// Targets share ownership of Shared, so a post after the window is gone finds the queue closed
// and fails instead of touching freed memory.
#include "platform/message_window.h"

#include <chrono>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/message_window_core.h"
#include "platform/win32/system_outcome.h"
#include "platform/win32/windows_headers.h"

namespace platform {

struct MessageWindow::Shared final : MessageWindowCore, std::enable_shared_from_this<Shared> {
  static constexpr UINT kWakeUp = WM_APP + 0x3FFF;

  HWND hwnd = nullptr;  // guarded by the queue's lock once posters exist
  int delivering = 0;   // handler calls in progress
  std::chrono::nanoseconds slice = std::chrono::nanoseconds::max();
  Scheduler later;
  bool resumeQueued = false;  // a slice is waiting in `later`'s queue

  // Called with the queue's lock held. False when the system's queue refused the post (full).
  bool Wake() const override {
    return hwnd != nullptr && PostMessageA(hwnd, kWakeUp, 0, 0) != FALSE;
  }

  // Once the window is gone, and no handler runs, nothing they hold is needed any more; posting
  // targets may keep this object alive for long.
  void ReleaseCallbacksIfIdle() {
    if (!destroyed || delivering != 0) return;
    handler = nullptr;
    dropper = nullptr;
    run = nullptr;
    later = nullptr;
  }
};

namespace {

MessageWindow::Shared* SharedOf(HWND hwnd) {
  return reinterpret_cast<MessageWindow::Shared*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

constexpr char kClassName[] = "SerialTerminalMessageWindow";

// The window class is registered by the first window of the process and stays, like any window
// class; a failed attempt is tried again by the next window.
bool RegisterWindowClass() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  if (GetClassInfoExA(instance, kClassName, &windowClass)) return true;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

MessageWindowCore& CoreOf(MessageWindow::Shared& shared) {
  return shared;
}

std::unique_ptr<MessageWindow> MessageWindow::Create(Handler handler, Dropper dropper,
                                                     Outcome* failure) {
  auto shared = std::make_shared<Shared>();
  shared->handler = std::move(handler);
  shared->dropper = std::move(dropper);
  HWND hwnd = nullptr;
  if (RegisterWindowClass()) {
    hwnd = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  if (hwnd == nullptr) {
    if (failure != nullptr) *failure = win32::LastErrorOutcome();
    return nullptr;
  }
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(shared.get()));
  shared->hwnd = hwnd;  // before any target exists
  return std::unique_ptr<MessageWindow>(new MessageWindow(std::move(shared)));
}

MessageWindow::MessageWindow(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

MessageWindow::~MessageWindow() {
  Shared& shared = *shared_;
  HWND hwnd = nullptr;
  const std::vector<QueuedMessage> left =
      shared.queue.Close([&shared, &hwnd] { hwnd = std::exchange(shared.hwnd, nullptr); });
  shared.destroyed = true;
  if (hwnd != nullptr) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    // A wake-up still queued for the window goes with it, unseen. A filtered look still hands
    // out WM_QUIT, which belongs to the thread's loop: it is given back.
    MSG msg{};
    bool quit = false;
    WPARAM exitCode = 0;
    while (PeekMessageA(&msg, hwnd, Shared::kWakeUp, Shared::kWakeUp, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        exitCode = msg.wParam;
      }
    }
    DestroyWindow(hwnd);
    if (quit) PostQuitMessage(static_cast<int>(exitCode));
  }
  if (shared.dropper) {
    DropMessages(std::span(shared.taken).subspan(shared.next), shared.dropper);
    DropMessages(left, shared.dropper);
  }
  shared.next = shared.taken.size();
  shared.ReleaseCallbacksIfIdle();
}

int MessageWindow::WakeHandle() const {
  return -1;
}

void MessageWindow::DeliverInSlices(std::chrono::nanoseconds slice, Scheduler later) {
  shared_->slice = slice;
  shared_->later = std::move(later);
}

int MessageWindow::RoomWantedHandle() const {
  return -1;
}

bool MessageWindow::TakeRoomWanted() {
  return false;
}

namespace {

// Owner thread. `shared` is held by value: a handler may destroy the window.
std::size_t Deliver(const std::shared_ptr<MessageWindow::Shared> shared,
                    std::chrono::nanoseconds budget) {
  if (shared->destroyed) return 0;
  const bool takesQueue = shared->next == shared->taken.size();
  if (takesQueue) {
    shared->taken.clear();
    shared->next = 0;
    shared->queue.TakeAll(shared->taken, [] {});
  }
  ++shared->delivering;
  const std::size_t delivered =
      DeliverTaken(shared->taken, shared->next, budget, shared->destroyed, shared->marksPassed,
                   shared->runMessage, shared->run, [&shared](const Message& message) {
                     if (shared->handler) shared->handler(message);
                   });
  --shared->delivering;
  bool more = !shared->destroyed && shared->next < shared->taken.size();
  // This call only finished what an earlier one had taken, and may have spent the wake-up of
  // what was posted since: that is brought back as a rest would be.
  if (!shared->destroyed && !more && !takesQueue) more = !shared->queue.Empty();
  if (more) {
    // The rest are still waiting. A wake-up posted now would come before input and painting,
    // so the owner's scheduler brings them back when it has one.
    if (!shared->later) {
      shared->queue.WakeNow([&shared] { return shared->Wake(); });
    } else if (!shared->resumeQueued) {
      shared->resumeQueued = true;
      shared->later([weak = std::weak_ptr<MessageWindow::Shared>(shared)] {
        const std::shared_ptr<MessageWindow::Shared> alive = weak.lock();
        if (!alive || alive->destroyed) return;
        alive->resumeQueued = false;
        Deliver(alive, alive->slice);
      });
    }
  }
  shared->ReleaseCallbacksIfIdle();
  return delivered;
}

}  // namespace

std::size_t MessageWindow::DeliverPending(std::chrono::nanoseconds budget) {
  return Deliver(shared_, budget);
}

namespace {

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageWindow::Shared* shared = SharedOf(hwnd);
  // Before the window is set up and while it is torn down, the system's default applies.
  if (shared == nullptr || message != MessageWindow::Shared::kWakeUp)
    return DefWindowProcA(hwnd, message, wParam, lParam);
  Deliver(shared->shared_from_this(), shared->slice);
  return 0;
}

}  // namespace

}  // namespace platform
