#include "platform/font_lookup.h"

namespace platform {

bool FontLookupOpensEachFace() {
  return false;  // the system's font service keeps its faces open
}

}  // namespace platform
