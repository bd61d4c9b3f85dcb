#include "platform/thread_end.h"

namespace platform {

void ThreadEndWork::RunChain(ThreadEndWork* first) {
  for (ThreadEndWork* work = first; work != nullptr;) {
    ThreadEndWork* const next = work->nextAtThreadEnd;  // before the work may destroy itself
    work->AtThreadEnd();
    work = next;
  }
}

}  // namespace platform
