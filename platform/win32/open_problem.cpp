#include "platform/open_problem.h"

#include "platform/win32/windows_headers.h"

namespace platform {

OpenProblem ClassifyOpenFailure(const Outcome& failure) {
  switch (failure.systemCode) {
    case ERROR_ACCESS_DENIED:  // what Windows answers for a port another program holds
    case ERROR_SHARING_VIOLATION:
      return OpenProblem::InUse;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DEVICE_REMOVED:
      return OpenProblem::NotFound;
    default:
      return OpenProblem::Other;
  }
}

std::string DeviceGroup(std::string_view) {
  return {};  // access to serial ports is not granted by group
}

}  // namespace platform
