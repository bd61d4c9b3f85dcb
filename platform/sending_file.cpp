// The parts of SendingFile that are the same on every system; opening and closing are each
// system's own (posix/sending_file.cpp, win32/sending_file.cpp).
#include "platform/sending_file.h"

#include <utility>

namespace platform {

SendingFile::SendingFile(SendingFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), failure_(other.failure_) {}

SendingFile& SendingFile::operator=(SendingFile&& other) noexcept {
  if (this != &other) {
    Close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    failure_ = other.failure_;
  }
  return *this;
}

SendingFile::~SendingFile() {
  Close();
}

int SendingFile::Release() {
  return std::exchange(descriptor_, -1);
}

}  // namespace platform
