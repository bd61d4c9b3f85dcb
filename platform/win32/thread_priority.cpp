/*
 * Maps the layer's priorities to Win32 levels and applies one to the calling thread.
 */
#include "platform/thread_priority.h"

#include "platform/win32/windows_headers.h"

namespace platform {

bool SetCurrentThreadPriority(ThreadPriority priority) {
  // A value that matches no case below keeps this level, so the call still sets normal.
  int level = THREAD_PRIORITY_NORMAL;
  switch (priority) {
    case ThreadPriority::Normal:
      level = THREAD_PRIORITY_NORMAL;
      break;
    case ThreadPriority::AboveNormal:
      level = THREAD_PRIORITY_ABOVE_NORMAL;
      break;
    case ThreadPriority::Highest:
      level = THREAD_PRIORITY_HIGHEST;
      break;
  }
  return SetThreadPriority(GetCurrentThread(), level) != FALSE;
}

}  // namespace platform
