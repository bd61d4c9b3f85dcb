// The holders of a port on Linux: every /proc/<pid>/fd/* link that leads to the port's device.
#include "platform/port_holder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/posix/serial_device.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool IsPid(const std::string& name) {
  // The empty check matters because all_of is true for an empty range; digits alone are what
  // std::stol later relies on.
  return !name.empty() && std::all_of(name.begin(), name.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The same device: a terminal by its device number (any node of it counts), anything else by
// its inode.
bool SameFile(const struct stat& a, const struct stat& b) {
  if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode)) return a.st_rdev == b.st_rdev;
  // Inode numbers are unique only within one file system, so the device field must match too.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// stat follows each descriptor link to the open file itself. A folder that cannot be read, as for
// another user's process, gives false, so that holder goes unlisted.
bool HoldsDevice(const fs::path& process, const struct stat& device) {
  std::error_code error;
  fs::directory_iterator fds(process / "fd", error);
  for (; !error && fds != fs::directory_iterator(); fds.increment(error)) {
    struct stat opened {};
    if (stat(fds->path().c_str(), &opened) == 0 && SameFile(opened, device)) return true;
  }
  return false;
}

// If the process has ended meanwhile, the read fails and the name is empty.
std::string ProgramName(const fs::path& process) {
  std::ifstream comm(process / "comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

}  // namespace

std::string DefaultProcessRoot() {
  return "/proc";
}

std::vector<PortHolder> FindPortHolders(std::string_view portName, const std::string& processRoot) {
  std::vector<PortHolder> holders;
  struct stat device {};
  // An empty result therefore also covers a port whose path cannot be examined.
  if (stat(posix::DevicePath(portName).c_str(), &device) != 0) return holders;
  std::error_code error;
  fs::directory_iterator processes(processRoot, error);
  for (; !error && processes != fs::directory_iterator(); processes.increment(error)) {
    const std::string name = processes->path().filename().string();
    // The name test comes first, so entries such as "self" are never searched.
    if (!IsPid(name) || !HoldsDevice(processes->path(), device)) continue;
    holders.push_back({std::stol(name), ProgramName(processes->path())});
  }
  // Directory order is unspecified; comparing numbers puts 99 before 1000.
  std::sort(holders.begin(), holders.end(),
            [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
  return holders;
}

}  // namespace platform
