// The line ending appended to each text send (the send area as text, by the button, Alt+S or
// the auto-send timer): none, as the stored window always sent, or CR, LF, CR LF.
#pragma once

#include <array>
#include <string_view>

namespace ui {

enum class SendLineEnd { None, Cr, Lf, CrLf };

inline constexpr std::array<SendLineEnd, 4> kSendLineEnds = {SendLineEnd::None, SendLineEnd::Cr,
                                                             SendLineEnd::Lf, SendLineEnd::CrLf};

// The bytes appended to the send.
constexpr std::string_view SendLineEndBytes(SendLineEnd end) {
  switch (end) {
    case SendLineEnd::Cr:
      return "\r";
    case SendLineEnd::Lf:
      return "\n";
    case SendLineEnd::CrLf:
      return "\r\n";
    case SendLineEnd::None:
      break;
  }
  return {};
}

// A short name for menus and settings ("CR LF"); the same text is read back.
constexpr std::string_view SendLineEndName(SendLineEnd end) {
  switch (end) {
    case SendLineEnd::Cr:
      return "CR";
    case SendLineEnd::Lf:
      return "LF";
    case SendLineEnd::CrLf:
      return "CR LF";
    case SendLineEnd::None:
      break;
  }
  return "None";
}

// None for a name it does not know.
constexpr SendLineEnd SendLineEndNamed(std::string_view name) {
  for (SendLineEnd end : kSendLineEnds)
    if (name == SendLineEndName(end)) return end;
  return SendLineEnd::None;
}

}  // namespace ui
