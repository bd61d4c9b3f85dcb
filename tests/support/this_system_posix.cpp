/*
 * Answers the system questions for the POSIX build with constants and errno codes.
 */
#include <cerrno>

#include "tests/support/this_system.h"

namespace test_support {

bool RunningOnWindows() {
  return false;
}

bool RunningUnderWine() {
  return false;
}

int IoErrorCode() {
  return EIO;
}

int AccessDeniedCode() {
  return EACCES;
}

}  // namespace test_support
