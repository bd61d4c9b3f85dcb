#include "platform/file_identity.h"

#include "platform/win32/system_outcome.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows_headers.h"

namespace platform {

Outcome IdentifyFile(const std::string& path, FileIdentity& identity) {
  // No access asked and every share allowed: the look disturbs nobody who has the file open
  // (the capture's own handle among them). A folder opens only with backup semantics.
  const win32::UniqueHandle file(CreateFileW(
      win32::WideText(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return win32::LastErrorOutcome();
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file.get(), &information)) return win32::LastErrorOutcome();
  identity.volume = information.dwVolumeSerialNumber;
  identity.file = (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  return Outcome::Success();
}

}  // namespace platform
