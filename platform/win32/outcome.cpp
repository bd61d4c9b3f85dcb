/*
 * Puts an Outcome into words: a nonzero system code takes precedence and gets Windows' own text,
 * and only without one does the status pick a fixed phrase.
 */
#include "platform/outcome.h"

#include <array>

#include "platform/win32/windows_headers.h"

namespace platform {

std::string Outcome::Message() const {
  if (systemCode != 0) return SystemErrorText(systemCode);
  switch (status) {
    case Status::Ok:
      return "Success";
    case Status::Pending:
      return "Operation in progress";
    case Status::Incomplete:
      return "Operation not finished yet";
    case Status::Aborted:
      return "Operation aborted";
    case Status::InvalidHandle:
      return "The port is closed";
    case Status::NotSupported:
      return "Not supported by this device";
    // Leaves the switch to share the closing text with any value not listed.
    case Status::Failed:
      break;
  }
  return "Operation failed";
}

std::string SystemErrorText(int systemCode) {
  std::array<char, 512> text{};
  // MAX_WIDTH_MASK keeps the text on one line; the system's default language is the user's.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, static_cast<DWORD>(systemCode), 0, text.data(), static_cast<DWORD>(text.size()),
      nullptr);
  std::string result(text.data(), length);
  // Windows ends its sentences with a period and, under this mask, a space: "Access is denied. "
  // becomes "Access is denied".
  while (!result.empty() && (result.back() == ' ' || result.back() == '\r' ||
                             result.back() == '\n' || result.back() == '.')) {
    result.pop_back();
  }
  // FormatMessageA returns 0 for a code it has no text for, which leaves the result empty; the
  // number is then shown instead.
  if (result.empty()) result = "System error " + std::to_string(systemCode);
  return result;
}

}  // namespace platform
