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

bool IsDeviceGone(const Outcome& failure) {
  if (failure.status != Status::Failed) return false;
  // What a pulled USB adapter's driver answers to the operations that were under way.
  switch (failure.systemCode) {
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_BAD_COMMAND:
    case ERROR_GEN_FAILURE:
    case ERROR_FILE_NOT_FOUND:
      return true;
    default:
      return false;
  }
}

std::string DeviceGroup(std::string_view) {
  return {};  // access to serial ports is not granted by group
}

}  // namespace platform
