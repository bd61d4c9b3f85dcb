// The message window is a message-only window (parent HWND_MESSAGE) of the owner thread; posts
// are PostMessageA, and whatever message loop the owner runs (Qt's, or DeliverPending) hands
// them to the window procedure, which calls the handler.
//
// Threads: Shared::hwnd is written on the owner thread (at creation and destruction) under
// postLock held alone, and read by posting threads under postLock shared: so once the
// destructor has cleared it, no post can reach the window's queue any more, and the messages the
// destructor then finds are all there will ever be. handler, dropper and delivering are used on
// the owner thread only. `waiting` counts posts not yet delivered or dropped (posters add, the
// owner takes away); a poster that waits for room says so in `roomWanted` and sleeps on `room`,
// which the owner signals only then, so delivery costs nothing more while nobody waits.
#include "platform/message_window.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "platform/win32/system_outcome.h"
#include "platform/win32/windows_headers.h"

namespace platform {

struct MessageWindow::Shared : std::enable_shared_from_this<Shared> {
  std::shared_mutex postLock;
  HWND hwnd = nullptr;
  Handler handler;
  Dropper dropper;
  int delivering = 0;  // handler calls in progress; the handler may destroy the window
  std::atomic<std::size_t> waiting{0};
  std::atomic<bool> roomWanted{false};
  std::mutex roomMutex;
  std::condition_variable room;

  // A message of ours has left the queue. Messages the system sends the window itself are not
  // counted, so the count never goes below zero.
  void Taken() {
    std::size_t now = waiting.load();
    while (now > 0 && !waiting.compare_exchange_weak(now, now - 1)) {
    }
    if (roomWanted.load()) {
      std::lock_guard lock(roomMutex);
      room.notify_all();
    }
  }

  // Once the window is gone, and no handler runs, nothing they hold is needed any more; posting
  // targets may keep this object alive for long.
  void ReleaseCallbacksIfIdle() {
    if (hwnd != nullptr || delivering != 0) return;
    handler = nullptr;
    dropper = nullptr;
  }
};

namespace {

// DeliverPending posts this to mark where "waiting now" ends; it never reaches the handler.
constexpr UINT kEndOfBatch = WM_APP + 0x3FFF;

// The system refuses posts to a thread that has 10,000 waiting (the default of
// USERPostMessageLimit); the toolkit posts to the same thread, so posters hold back well before.
constexpr std::size_t kMostWaiting = 6000;

Message ToMessage(const MSG& msg) {
  return Message{msg.message, static_cast<std::uintptr_t>(msg.wParam),
                 static_cast<std::intptr_t>(msg.lParam)};
}

MessageWindow::Shared* SharedOf(HWND hwnd) {
  return reinterpret_cast<MessageWindow::Shared*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

LRESULT Deliver(MessageWindow::Shared& shared, const MSG& msg) {
  const std::shared_ptr<MessageWindow::Shared> keep = shared.shared_from_this();
  shared.Taken();
  struct InProgress {
    MessageWindow::Shared& shared;
    explicit InProgress(MessageWindow::Shared& s) : shared(s) { ++shared.delivering; }
    ~InProgress() {
      --shared.delivering;
      shared.ReleaseCallbacksIfIdle();
    }
  } inProgress(shared);
  return shared.handler ? shared.handler(ToMessage(msg)) : 0;
}

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageWindow::Shared* shared = SharedOf(hwnd);
  // Before the window is set up and while it is torn down, the system's default applies.
  if (shared == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == kEndOfBatch) return 0;
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  return Deliver(*shared, msg);
}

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

// A filtered PeekMessage still hands out WM_QUIT, which belongs to the thread's loop: give it
// back once the window's own messages have been taken.
class QuitKeeper {
 public:
  bool Keep(const MSG& msg) {
    if (msg.message != WM_QUIT) return false;
    quit_ = true;
    exitCode_ = static_cast<int>(msg.wParam);
    return true;
  }
  ~QuitKeeper() {
    if (quit_) PostQuitMessage(exitCode_);
  }

 private:
  bool quit_ = false;
  int exitCode_ = 0;
};

}  // namespace

bool MessageWindow::Target::Post(std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) const {
  if (!shared_) return false;
  std::shared_lock lock(shared_->postLock);
  if (shared_->hwnd == nullptr) return false;
  // Counted first: the owner may take the message before PostMessageA returns.
  ++shared_->waiting;
  if (PostMessageA(shared_->hwnd, message, static_cast<WPARAM>(wParam),
                   static_cast<LPARAM>(lParam)) != FALSE)
    return true;
  --shared_->waiting;
  return false;
}

// The system's queue wakes its owner for every message, so there is no wake-up to hold back.
bool MessageWindow::Target::PostUnwoken(std::uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam) const {
  return Post(message, wParam, lParam);
}

std::size_t MessageWindow::Target::PostUnwoken(std::span<const Message> messages) const {
  std::size_t posted = 0;
  while (posted < messages.size() &&
         Post(messages[posted].message, messages[posted].wParam, messages[posted].lParam))
    ++posted;
  return posted;
}

void MessageWindow::Target::WakeOwner() const {}

bool MessageWindow::Target::WaitForRoom(std::size_t limit, std::uint32_t timeoutMs) const {
  if (!shared_) return true;
  Shared& shared = *shared_;
  limit = std::min(limit, kMostWaiting);
  if (shared.waiting.load() < limit) return true;
  std::unique_lock lock(shared.roomMutex);
  shared.roomWanted = true;
  const bool roomMade =
      shared.room.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&shared, limit] {
        bool closed;
        {
          std::shared_lock postLock(shared.postLock);
          closed = shared.hwnd == nullptr;
        }
        return closed || shared.waiting.load() < limit;
      });
  shared.roomWanted = false;
  return roomMade;
}

std::unique_ptr<MessageWindow> MessageWindow::Create(Handler handler, Dropper dropper,
                                                     Outcome* failure) {
  auto shared = std::make_shared<Shared>();
  shared->handler = std::move(handler);
  shared->dropper = std::move(dropper);
  // Made before the system window, so that its destructor cleans up on every path.
  std::unique_ptr<MessageWindow> window(new MessageWindow(shared));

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
  std::unique_lock lock(shared->postLock);
  shared->hwnd = hwnd;
  return window;
}

MessageWindow::MessageWindow(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

MessageWindow::~MessageWindow() {
  Shared& shared = *shared_;
  HWND hwnd = shared.hwnd;
  if (hwnd != nullptr) {
    {
      std::unique_lock lock(shared.postLock);
      shared.hwnd = nullptr;
    }
    {
      std::lock_guard lock(shared.roomMutex);  // a poster waiting for room gives up now
      shared.room.notify_all();
    }
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    QuitKeeper quit;
    MSG msg{};
    while (PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) {
      if (quit.Keep(msg) || msg.message == kEndOfBatch) continue;
      shared.Taken();
      if (shared.dropper) shared.dropper(ToMessage(msg));
    }
    DestroyWindow(hwnd);
  }
  shared.ReleaseCallbacksIfIdle();
}

int MessageWindow::WakeHandle() const {
  return -1;
}

std::size_t MessageWindow::DeliverPending(std::chrono::nanoseconds budget) {
  // The handler may destroy this window, and this object with it.
  const std::shared_ptr<Shared> shared = shared_;
  HWND hwnd = shared->hwnd;
  if (hwnd == nullptr) return 0;
  // Messages posted after this marker wait for the next call; without it a busy poster could
  // keep this loop going for ever.
  const bool marked = PostMessageA(hwnd, kEndOfBatch, 0, 0) != FALSE;
  const bool timed = budget != std::chrono::nanoseconds::max();
  const auto deadline = timed ? std::chrono::steady_clock::now() + budget
                              : std::chrono::steady_clock::time_point::max();
  QuitKeeper quit;
  std::size_t delivered = 0;
  MSG msg{};
  while (shared->hwnd != nullptr && PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) {
    if (quit.Keep(msg)) continue;
    if (msg.message == kEndOfBatch) {
      if (marked) return delivered;
      continue;
    }
    Deliver(*shared, msg);
    ++delivered;
    if (timed && std::chrono::steady_clock::now() >= deadline) break;
  }
  // Stopped early: the marker goes, so that it cannot end the next call's batch too soon. This
  // filtered look may hand out WM_QUIT too, which is kept for the thread's loop.
  while (marked && shared->hwnd != nullptr &&
         PeekMessageA(&msg, hwnd, kEndOfBatch, kEndOfBatch, PM_REMOVE)) {
    if (!quit.Keep(msg)) break;
  }
  return delivered;
}

}  // namespace platform
