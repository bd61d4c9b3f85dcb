#include "platform/thread_end.h"

#include "platform/win32/windows_headers.h"

namespace platform {
namespace {

void WINAPI RunAll(void* first) {
  ThreadEndWork::RunChain(static_cast<ThreadEndWork*>(first));
}

DWORD Slot() {
  static const DWORD slot = FlsAlloc(RunAll);
  return slot;
}

}  // namespace

void CallAtThreadEnd(ThreadEndWork& work) {
  work.nextAtThreadEnd = static_cast<ThreadEndWork*>(FlsGetValue(Slot()));
  FlsSetValue(Slot(), &work);
}

}  // namespace platform
