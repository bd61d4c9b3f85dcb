#include "platform/sending_file.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <string>

#include "platform/win32/system_outcome.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows_headers.h"

namespace platform {

SendingFile SendingFile::Open(const std::string& path) {
  // Others may read the file meanwhile, not write it, rename it or delete it.
  const HANDLE handle = CreateFileW(win32::WideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return SendingFile(-1, win32::LastErrorOutcome());
  const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY);
  if (descriptor < 0) {
    const Outcome failure = Outcome::Of(Status::Failed, ERROR_TOO_MANY_OPEN_FILES);
    CloseHandle(handle);
    return SendingFile(-1, failure);
  }
  return SendingFile(descriptor, Outcome::Success());  // the descriptor owns the handle now
}

// _close also closes the wrapped handle; the -1 makes a repeated call harmless.
void SendingFile::Close() {
  if (descriptor_ >= 0) _close(descriptor_);
  descriptor_ = -1;
}

}  // namespace platform
