// The line ending appended to each text send (the send area as text, by the button, Alt+S or
// the auto-send timer): none, as the stored window always sent, or CR, LF, CR LF.
#pragma once

#include <array>
#include <string_view>

#include "ui/kit/name_table.h"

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

// A short name for menus and settings ("CR LF"); the same text is read back, and a name it does
// not know is None.
inline constexpr NameTable<SendLineEnd, 4> kSendLineEndNames{{{
    {SendLineEnd::None, "None"},
    {SendLineEnd::Cr, "CR"},
    {SendLineEnd::Lf, "LF"},
    {SendLineEnd::CrLf, "CR LF"},
}}};
constexpr std::string_view SendLineEndName(SendLineEnd end) {
  return kSendLineEndNames.NameOf(end);
}
constexpr SendLineEnd SendLineEndNamed(std::string_view name) {
  return kSendLineEndNames.Named(name);
}

}  // namespace ui
