/*
 * Opens a file for reading and keeps the result in the object: a descriptor with success, or -1
 * with the errno of the failed open.
 */
#include "platform/sending_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

SendingFile SendingFile::Open(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return SendingFile(-1, Outcome::Of(Status::Failed, errno));
  return SendingFile(descriptor, Outcome::Success());
}

void SendingFile::Close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace platform
