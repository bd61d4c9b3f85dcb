#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace platform {

bool SetCurrentThreadPriority(ThreadPriority priority) {
  // Linux threads have their own nice value; lowering it needs CAP_SYS_NICE, so an ordinary user
  // keeps the default, which is fine for a serial line's rates.
  int nice = 0;
  switch (priority) {
    case ThreadPriority::Normal:
      nice = 0;
      break;
    case ThreadPriority::AboveNormal:
      nice = -5;
      break;
    case ThreadPriority::Highest:
      nice = -10;
      break;
  }
  return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) == 0;
}

}  // namespace platform
