// Where saved and captured files go until the user picks a folder: a folder of its own under
// the user's home on Linux, and the root of drive C on Windows, where users of serial tools
// look for it.
#pragma once

#include <string>

namespace platform {

// The folder's path with a trailing separator, in the system's own form. `home` is the user's
// home folder (UTF-8, separators as the system writes them).
std::string DefaultSaveFolder(const std::string& home);

}  // namespace platform
