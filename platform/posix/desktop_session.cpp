/*
 * Judges from the environment alone, without trying to reach a display server.
 */
#include "platform/desktop_session.h"

#include <cstdlib>
#include <initializer_list>

namespace platform {

bool HasDesktopSession() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // Set but empty counts as unset.
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace platform
