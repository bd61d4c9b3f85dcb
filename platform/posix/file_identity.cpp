#include "platform/file_identity.h"

#include <sys/stat.h>

#include <cerrno>

namespace platform {

Outcome IdentifyFile(const std::string& path, FileIdentity& identity) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return Outcome::Of(Status::Failed, errno);
  identity.volume = static_cast<std::uint64_t>(status.st_dev);
  identity.file = static_cast<std::uint64_t>(status.st_ino);
  return Outcome::Success();
}

}  // namespace platform
