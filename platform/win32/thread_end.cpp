#include "platform/thread_end.h"

#include <atomic>
#include <cstdlib>

#include "platform/win32/windows_headers.h"

namespace platform {
namespace {

// Set once the process has begun to end. The system runs the main thread's slot as the process
// ends, after the statics that the work hands back to are gone; a pthread key never runs it then,
// and neither does this.
std::atomic<bool> processEnding{false};

void WINAPI RunAll(void* first) {
  if (processEnding.load()) return;
  ThreadEndWork::RunChain(static_cast<ThreadEndWork*>(first));
}

DWORD Slot() {
  static const DWORD slot = [] {
    std::atexit([] { processEnding.store(true); });
    return FlsAlloc(RunAll);
  }();
  return slot;
}

}  // namespace

void CallAtThreadEnd(ThreadEndWork& work) {
  work.nextAtThreadEnd = static_cast<ThreadEndWork*>(FlsGetValue(Slot()));
  FlsSetValue(Slot(), &work);
}

}  // namespace platform
