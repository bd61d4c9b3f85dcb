// Scheduling priority of the calling thread.
#pragma once

namespace platform {

enum class ThreadPriority { Normal, AboveNormal, Highest };

// Best effort: where the system does not let this process raise a priority (Linux without
// CAP_SYS_NICE), the thread keeps the one it has and false is returned.
bool SetCurrentThreadPriority(ThreadPriority priority);

}  // namespace platform
