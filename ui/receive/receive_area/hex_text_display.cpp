/*
 * Writes bytes as digit groups straight into a string grown once per call; the separate text form
 * is built on the appending one.
 */
#include "ui/receive/receive_area/hex_text_display.h"

#include <algorithm>

namespace ui {

QString BytesToHexText(QByteArrayView bytes) {
  std::string groups;
  AppendHexGroups(bytes, groups);
  if (!groups.empty()) groups.pop_back();  // no blank after the last byte
  return QString::fromLatin1(groups.data(), static_cast<qsizetype>(groups.size()));
}

void AppendHexGroups(QByteArrayView bytes, std::string& out) {
  // Taken before the resize, so text already in the string stays and the groups follow it.
  const std::size_t at = out.size();
  out.resize(at + 3 * static_cast<std::size_t>(bytes.size()));
  char* group = out.data() + at;
  for (const char byte : bytes) {
    const std::array<char, 3> one = HexGroupOf(byte);
    std::copy(one.begin(), one.end(), group);
    group += 3;
  }
}

}  // namespace ui
