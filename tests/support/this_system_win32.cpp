#include "platform/win32/windows_headers.h"
#include "tests/support/this_system.h"

namespace test_support {

bool RunningOnWindows() {
  return true;
}

// Wine's own system library names its version; Windows' has no such export.
bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

int IoErrorCode() {
  return ERROR_IO_DEVICE;
}

int AccessDeniedCode() {
  return ERROR_ACCESS_DENIED;
}

}  // namespace test_support
