#include "platform/win32/windows_headers.h"
#include "tests/support/this_system.h"

namespace test_support {

bool RunningOnWindows() {
  return true;
}

int IoErrorCode() {
  return ERROR_IO_DEVICE;
}

int AccessDeniedCode() {
  return ERROR_ACCESS_DENIED;
}

}  // namespace test_support
