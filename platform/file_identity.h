// Which file a name leads to, apart from the name: the volume it is on and its number there (the
// device and inode on Linux; the volume's serial number and the file index on Windows). A file
// written through an open handle can be taken from under its name (its folder removed, the file
// deleted, another put in its place) while the writes still succeed, on Linux into a file that
// nobody can reach any more; what the name leads to now, against what it led to when the file
// was made, tells the two apart.
#pragma once

#include <cstdint>
#include <string>

#include "platform/outcome.h"

namespace platform {

struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What path (UTF-8; on Linux the bytes of the name, as Qt takes them) leads to now. A name
// that leads nowhere fails with the system's own code for that (ENOENT; ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND).
Outcome IdentifyFile(const std::string& path, FileIdentity& identity);

}  // namespace platform
