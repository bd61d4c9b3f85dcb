// A worker thread made suspended: the system thread exists from construction, but the body runs
// only after Resume(). Destroying the object waits, without limit, until the body has ended; a
// thread that was never resumed ends without running its body.
//
// Threads: construction, Resume, WaitFor, Terminate and destruction belong to the owner thread;
// Execute runs on the new thread. started_ and cancelled_ are guarded by mutex_; finished_ is an
// event set by the new thread as its last act, so WaitFor never touches the body's state.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/thread_priority.h"

namespace serial {

class TThread {
 public:
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;
  virtual ~TThread();

  void SetPriority(platform::ThreadPriority priority) { priority_ = priority; }
  void Resume();
  // Waits up to timeoutMs for the body to end; true when it has.
  bool WaitFor(std::uint32_t timeoutMs);
  // Only raises the flag; the workers do not consult it.
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

 protected:
  // Throws std::system_error when the system thread cannot be made.
  TThread();
  virtual void Execute() = 0;
  // Derived classes call this first in their destructor, so that the body never runs on a
  // half-destroyed object.
  void Join();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool cancelled_ = false;
  bool finished_ = false;
  std::atomic<bool> terminated_{false};
  platform::ThreadPriority priority_ = platform::ThreadPriority::Normal;
  std::thread thread_;
};

}  // namespace serial
