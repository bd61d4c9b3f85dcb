#include "platform/desktop_session.h"

namespace platform {

bool HasDesktopSession() {
  return true;  // every interactive Windows session has its desktop
}

}  // namespace platform
