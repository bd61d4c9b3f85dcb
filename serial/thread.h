// A worker thread made suspended: the system thread exists from construction, but the body runs
// only after Resume(). Destroying the object waits, without limit, until the body has ended; a
// thread that was never resumed ends without running its body.
//
// Threads: construction, Resume, WaitFor, Terminate and destruction belong to the owner thread;
// Execute runs on the new thread. started_, cancelled_ and finished_ are guarded by mutex_ and
// announced through changed_: the new thread sleeps on it until Resume or destruction, and sets
// finished_ as its last act, so WaitFor never touches the body's state. priority_ is written
// before Resume and read by the new thread only after it saw started_ under the mutex.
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

  // Takes effect when the body starts; a priority the system refuses is ignored.
  void SetPriority(platform::ThreadPriority priority) { priority_ = priority; }
  void Resume();
  bool Resumed() const;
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
  // half-destroyed object. Ends a thread that was never resumed without running its body.
  void Join();

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool cancelled_ = false;
  bool finished_ = false;
  std::atomic<bool> terminated_{false};
  platform::ThreadPriority priority_ = platform::ThreadPriority::Normal;
  std::thread thread_;  // last: the new thread may only see fully made members
};

}  // namespace serial
