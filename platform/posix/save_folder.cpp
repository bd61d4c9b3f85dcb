/*
 * Builds the save folder's path under home; an empty home gives /COMRec/.
 */
#include "platform/save_folder.h"

namespace platform {

std::string DefaultSaveFolder(const std::string& home) {
  std::string folder = home;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + "COMRec/";
}

}  // namespace platform
