// A file opened to be sent through the port: read-only, and on Windows shared for reading only,
// so that nobody writes to it while it goes out (a log that grows, a build that rewrites it).
// Linux has no such share mode; there the sender keeps to the length the file had at the start.
//
// The descriptor is a C run-time file descriptor on both systems, which the caller hands on to
// what reads the file (QFile::open(int, ...)) with Release(); until then this object closes it.
#pragma once

#include <string>

#include "platform/outcome.h"

namespace platform {

class SendingFile {
 public:
  // path is UTF-8 (on Linux the bytes of the name, as Qt takes them). On failure the result is not
  // open and Failure() says why.
  static SendingFile Open(const std::string& path);

  SendingFile(SendingFile&& other) noexcept;
  SendingFile& operator=(SendingFile&& other) noexcept;
  SendingFile(const SendingFile&) = delete;
  SendingFile& operator=(const SendingFile&) = delete;
  ~SendingFile();

  bool IsOpen() const { return descriptor_ >= 0; }
  int Descriptor() const { return descriptor_; }
  const Outcome& Failure() const { return failure_; }
  // The descriptor, now the caller's to close.
  int Release();

 private:
  SendingFile(int descriptor, Outcome failure) : descriptor_(descriptor), failure_(failure) {}
  void Close();

  int descriptor_ = -1;
  Outcome failure_;
};

}  // namespace platform
