/*
 * Returns one fixed folder, ending in a backslash, whatever the argument.
 */
#include "platform/save_folder.h"

namespace platform {

std::string DefaultSaveFolder(const std::string&) {
  return "C:\\COMRec\\";
}

}  // namespace platform
