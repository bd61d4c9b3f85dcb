/*
 * Asks Windows for the active ANSI code page and tests it against two double-byte pages.
 */
#include "platform/code_page.h"

#include "platform/win32/windows_headers.h"

namespace platform {

std::uint32_t SystemCodePage() {
  return GetACP();
}

bool SystemCodePageIsDoubleByte() {
  const std::uint32_t codePage = SystemCodePage();
  return codePage == 936 || codePage == 950;  // GBK, Big5
}

}  // namespace platform
