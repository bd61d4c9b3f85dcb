#include <array>
#include <string>

#include "platform/outcome.h"
#include "platform/win32/network_codes.h"
#include "platform/win32/windows_headers.h"

namespace platform {

std::string SystemErrorText(int systemCode) {
  // The layer's own codes of network ports, which FormatMessage does not know.
  if (std::optional<std::string> own = win32::NetworkCodeText(systemCode)) return *own;
  std::array<char, 512> text{};
  // MAX_WIDTH_MASK keeps the text on one line; language 0 gives the user's language.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, static_cast<DWORD>(systemCode), 0, text.data(), static_cast<DWORD>(text.size()),
      nullptr);
  std::string result(text.data(), length);
  while (!result.empty() && (result.back() == ' ' || result.back() == '\r' ||
                             result.back() == '\n' || result.back() == '.')) {
    result.pop_back();
  }
  if (result.empty()) result = "System error " + std::to_string(systemCode);
  return result;
}

Outcome Outcome::OutOfMemory() {
  return Of(Status::Failed, ERROR_NOT_ENOUGH_MEMORY);
}

Outcome Outcome::DeviceGone() {
  return Of(Status::Failed, ERROR_DEVICE_REMOVED);
}

}  // namespace platform
