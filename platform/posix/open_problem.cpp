#include "platform/open_problem.h"

#include <grp.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/posix/serial_device.h"

namespace platform {

OpenProblem ClassifyOpenFailure(const Outcome& failure) {
  switch (failure.systemCode) {
    case EACCES:
    case EPERM:
      return OpenProblem::NoPermission;
    case EBUSY:
      return OpenProblem::InUse;
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return OpenProblem::NotFound;
    default:
      return OpenProblem::Other;
  }
}

bool IsDeviceGone(const Outcome& failure, bool listed) {
  // An abort is this layer's own, for a close.
  if (failure.status != Status::Failed) return false;
  if (!listed) return true;
  // EIO and ENXIO from a read or write of a terminal whose device left; ENODEV is this layer's
  // own word for a hang-up (Outcome::DeviceGone).
  switch (failure.systemCode) {
    case EIO:
    case ENXIO:
    case ENODEV:
      return true;
    default:
      return false;
  }
}

std::string DeviceGroup(std::string_view portName) {
  struct stat status {};
  if (stat(posix::DevicePath(portName).c_str(), &status) != 0) return {};
  std::vector<char> buffer(16 * 1024);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(status.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return {};
  return found->gr_name;
}

}  // namespace platform
