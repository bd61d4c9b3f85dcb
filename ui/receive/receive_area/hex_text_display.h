// Received bytes shown as hexadecimal text: two upper-case digits per byte.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <string>

namespace ui {

// "41 42 43" for the bytes 41h 42h 43h: one blank between bytes, none at either end.
QString BytesToHexText(QByteArrayView bytes);

// Appends each byte's two digits and a blank to `out` ("41 42 43 "): the receive area's form,
// where every chunk ends in a blank. Kept apart from BytesToHexText so that the receive path
// makes no text object per chunk.
void AppendHexGroups(QByteArrayView bytes, std::string& out);

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// One byte's group ("41 "), without a string: a byte per chunk is the common case.
inline std::array<char, 3> HexGroupOf(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return {kHexDigits[value >> 4], kHexDigits[value & 0x0F], ' '};
}

}  // namespace ui
