// Where a running script's thread and the main thread meet: the request to stop, the received
// bytes on their way to the script, whether the port is open, what the script prints or logs on
// its way to the window, and the script's calls into the window with their answers. The script
// never touches the window or the engine: a call is posted to the main thread, which runs it and
// leaves the answer here.
//
// Threads: the main thread calls Received, PortOpenChanged, RequestStop and TakeOutput (and runs
// what Post hands it); the script's thread calls Wait, TakeArrivals, PortOpen, Output and Call.
// Every field is guarded by mutex_; stop_ is also atomic, so that the Lua hook can look at it
// between instructions without the lock. Both threads wait and wake on the one condition variable.
// The channel is shared (std::shared_ptr) by the session and by every call posted to the main
// thread, so a call that runs after its script ended finds it still there: it sees the stop and
// does nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

class ScriptChannel : public std::enable_shared_from_this<ScriptChannel> {
 public:
  // Runs a call on the main thread, later (a queued call); safe from any thread.
  using Post = std::function<void(std::function<void()>)>;
  using Clock = std::chrono::steady_clock;

  // Received bytes the script has not taken beyond this are dropped (and counted): a script that
  // does not wait for them must not make the window's memory grow without end.
  static constexpr std::size_t kMaxArrived = std::size_t(1) << 20;
  // Output not yet shown beyond this holds the script back until the window has shown it.
  static constexpr std::size_t kMaxOutput = std::size_t(16) << 10;

  enum class OutputKind { Print, Log };
  struct OutputLine {
    OutputKind kind;
    std::string text;
  };

  // What arrived since the script last took it: the bytes, when the first of them was read (ms
  // since the epoch) and how many were dropped since.
  struct Arrival {
    std::string bytes;
    std::int64_t firstTime = 0;
    std::uint64_t dropped = 0;
  };

  // OutputWaiting: posted (PostCall) to the main thread when output waits to be shown (TakeOutput).
  ScriptChannel(Post PostCall, std::function<void()> OutputWaiting, bool Open);

  // Main thread.
  void Received(std::string_view Chunk, std::int64_t ReadTime);
  void PortOpenChanged(bool Open);
  void RequestStop();
  std::vector<OutputLine> TakeOutput();

  // Any thread.
  bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }

  // Script thread.
  // Returns once bytes have arrived (when WakeOnArrival), the port is closed (when WakeOnClose),
  // a stop was asked for, or at Deadline.
  void Wait(Clock::time_point Deadline, bool WakeOnArrival, bool WakeOnClose);
  Arrival TakeArrivals();
  bool PortOpen();
  // Hands a line to the window; waits while too much is not shown yet. False: stopped meanwhile.
  bool Output(OutputKind Kind, std::string Text);
  // Runs OnMain on the main thread and gives its answer; nothing when a stop came first (the
  // call then does nothing, whenever it reaches the main thread).
  template <typename Result>
  std::optional<Result> Call(std::function<Result()> OnMain) {
    auto answer = std::make_shared<std::optional<Result>>();
    post_([self = shared_from_this(), answer, call = std::move(OnMain)] {
      if (self->StopRequested()) return;
      Result result = call();
      const std::lock_guard lock(self->mutex_);
      *answer = std::move(result);
      self->changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return answer->has_value() || stop_.load(); });
    if (!answer->has_value()) return std::nullopt;
    return std::move(*answer);
  }

 private:
  Post post_;
  std::function<void()> outputWaiting_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> stop_{false};
  bool portOpen_;
  Arrival arrived_;
  std::vector<OutputLine> output_;
  std::size_t outputBytes_ = 0;
};

}  // namespace ui
