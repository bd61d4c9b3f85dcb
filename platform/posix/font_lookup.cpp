#include "platform/font_lookup.h"

namespace platform {

bool FontLookupOpensEachFace() {
  return true;  // FreeType behind fontconfig
}

}  // namespace platform
