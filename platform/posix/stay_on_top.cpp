#include "platform/stay_on_top.h"

namespace platform {

bool KeepAboveOthers(std::uintptr_t, bool) {
  return false;  // the window manager's business, reached through the toolkit
}

}  // namespace platform
