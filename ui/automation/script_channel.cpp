// Threads: see script_channel.h.
#include "ui/automation/script_channel.h"

namespace ui {

ScriptChannel::ScriptChannel(Post PostCall, std::function<void()> OutputWaiting, bool Open)
    : post_(std::move(PostCall)), outputWaiting_(std::move(OutputWaiting)), portOpen_(Open) {}

void ScriptChannel::Received(std::string_view Chunk, std::int64_t ReadTime) {
  const std::lock_guard lock(mutex_);
  if (arrived_.bytes.size() + Chunk.size() > kMaxArrived) {
    arrived_.dropped += Chunk.size();
    return;
  }
  const bool wasEmpty = arrived_.bytes.empty();
  if (wasEmpty) arrived_.firstTime = ReadTime;
  arrived_.bytes.append(Chunk);
  // The script takes everything at once: only the first byte after a take needs to wake it, so
  // a flood of one-byte chunks costs no wake-up per byte.
  if (wasEmpty) changed_.notify_all();
}

void ScriptChannel::PortOpenChanged(bool Open) {
  const std::lock_guard lock(mutex_);
  portOpen_ = Open;
  changed_.notify_all();
}

void ScriptChannel::RequestStop() {
  const std::lock_guard lock(mutex_);
  stop_.store(true);
  changed_.notify_all();
}

std::vector<ScriptChannel::OutputLine> ScriptChannel::TakeOutput() {
  std::vector<OutputLine> taken;
  const std::lock_guard lock(mutex_);
  taken.swap(output_);
  outputBytes_ = 0;
  changed_.notify_all();  // a script held back by a full output goes on
  return taken;
}

void ScriptChannel::Wait(Clock::time_point Deadline, bool WakeOnArrival, bool WakeOnClose) {
  std::unique_lock lock(mutex_);
  changed_.wait_until(lock, Deadline, [&] {
    return stop_.load() || (WakeOnArrival && !arrived_.bytes.empty()) ||
           (WakeOnClose && !portOpen_);
  });
}

ScriptChannel::Arrival ScriptChannel::TakeArrivals() {
  Arrival taken;
  const std::lock_guard lock(mutex_);
  std::swap(taken, arrived_);
  return taken;
}

bool ScriptChannel::PortOpen() {
  const std::lock_guard lock(mutex_);
  return portOpen_;
}

bool ScriptChannel::Output(OutputKind Kind, std::string Text) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stop_.load() || outputBytes_ < kMaxOutput; });
  if (stop_.load()) return false;
  const bool wasEmpty = output_.empty();
  outputBytes_ += Text.size();
  output_.push_back({Kind, std::move(Text)});
  lock.unlock();
  // One queued call shows everything that gathers until it runs.
  if (wasEmpty) post_(outputWaiting_);
  return true;
}

}  // namespace ui
