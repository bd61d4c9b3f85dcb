// On Linux the window's text goes through Qt's system encoding, which Qt takes to be UTF-8 on
// every Unix whatever the locale names; so the code page is UTF-8 here, whose characters of
// several bytes are no lead-byte pairs.
#include "platform/code_page.h"

namespace platform {

std::uint32_t SystemCodePage() {
  return kCodePageUtf8;
}

bool SystemCodePageIsDoubleByte() {
  return false;
}

}  // namespace platform
