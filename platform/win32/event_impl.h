// Windows internals of Event: a manual-reset Win32 event, which is also what an OVERLAPPED
// record names as the event the system signals when the operation ends.
#pragma once

#include "platform/event.h"
#include "platform/win32/unique_handle.h"

namespace platform {

struct Event::Impl {
  win32::UniqueHandle handle;
};

}  // namespace platform
