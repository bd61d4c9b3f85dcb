// UTF-8 text (a path, as the portable headers take it) as the wide text of the system's calls.
#pragma once

#include <string>

#include "platform/win32/windows_headers.h"

namespace platform::win32 {

inline std::wstring WideText(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(std::size_t(length > 0 ? length : 0), L'\0');
  if (length > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
  return wide;
}

}  // namespace platform::win32
