#include "serial/thread.h"

namespace serial {

TThread::TThread() : thread_([this] { Run(); }) {}

TThread::~TThread() {
  Join();
}

void TThread::Resume() {
  {
    std::lock_guard lock(mutex_);
    if (cancelled_) return;
    started_ = true;
  }
  changed_.notify_all();
}

bool TThread::Resumed() const {
  std::lock_guard lock(mutex_);
  return started_;
}

bool TThread::WaitFor(std::uint32_t timeoutMs) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return finished_; });
}

void TThread::Join() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    if (!started_) cancelled_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void TThread::Run() {
  bool run;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_ || cancelled_; });
    run = started_;
  }
  if (run) {
    platform::SetCurrentThreadPriority(priority_);  // best effort
    try {
      Execute();
    } catch (...) {
      // An exception that leaves the body ends this thread alone: nothing is reported, the
      // process goes on, and the thread counts as finished like one whose body returned.
    }
  }
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
}

}  // namespace serial
