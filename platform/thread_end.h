// Work that runs as a thread ends, on that thread: a per-thread cache handing its contents back.
// A thread_local object's destructor will not do, since MinGW frees thread_local storage before
// it runs such destructors; the system's own per-thread slots (a pthread key on Linux, a fiber
// slot on Windows) call back while the thread's storage still stands.
#pragma once

namespace platform {

class ThreadEndWork {
 public:
  // Runs once, on the thread that registered it, as that thread ends; it may destroy *this.
  virtual void AtThreadEnd() = 0;

  ThreadEndWork* nextAtThreadEnd = nullptr;  // the thread's other registered work

  // Runs `first` and the work chained after it: what each system's slot calls back.
  static void RunChain(ThreadEndWork* first);

 protected:
  ~ThreadEndWork() = default;
};

// Registers `work` for the calling thread's end. The caller keeps it alive until then.
void CallAtThreadEnd(ThreadEndWork& work);

}  // namespace platform
