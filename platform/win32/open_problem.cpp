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

bool IsDeviceGone(const Outcome& failure, bool listed) {
  // A port that left the list: USB-serial drivers answer an unplug with access denied or an
  // aborted operation as well (an abort of the component's own ends a worker quietly and is
  // never a reason).
  if (!listed) return failure.status == Status::Failed || failure.status == Status::Aborted;
  if (failure.status != Status::Failed) return false;
  // What a pulled USB adapter's driver answers to the operations that were under way. Not
  // ERROR_GEN_FAILURE: a Bluetooth port that is still listed reports it.
  switch (failure.systemCode) {
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_BAD_COMMAND:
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
