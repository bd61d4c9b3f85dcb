#include "ui/kit/conversions/hex_text.h"

#include <cstdint>
#include <vector>

namespace ui {
namespace {

constexpr int kNotADigit = -1;

int DigitValue(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return kNotADigit;
}

bool IsDoubleByteLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

bool IsDecimalDigit(unsigned char byte) {
  return byte >= '0' && byte <= '9';
}

// GB18030's four-byte characters: a lead byte, a decimal digit, a lead byte, a decimal digit. No
// two-byte code page of the kind has a second byte below 40h, so only GB18030 text holds them.
bool IsFourByteCharacter(std::string_view text, std::size_t at) {
  if (at + 3 >= text.size()) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  return IsDoubleByteLead(byte(0)) && IsDecimalDigit(byte(1)) && IsDoubleByteLead(byte(2)) &&
         IsDecimalDigit(byte(3));
}

// The value of each byte as a digit, or kNotADigit for a separator. Walking the text character
// by character only matters for a character of several bytes: a four-byte one separates whole
// (its digit bytes are no digits the user typed); of a two-byte one the lead byte separates, and
// the second byte is judged by its value like any other byte, so a second byte 'A' is the digit
// A.
std::vector<std::int8_t> DigitsOf(std::string_view text, bool doubleByteCodePage) {
  std::vector<std::int8_t> digits(text.size(), kNotADigit);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (doubleByteCodePage && IsFourByteCharacter(text, i)) {
      i += 3;  // all four stay separators
      continue;
    }
    if (doubleByteCodePage && IsDoubleByteLead(byte) && i + 1 < text.size()) {
      ++i;  // the lead stays a separator
      digits[i] = static_cast<std::int8_t>(DigitValue(static_cast<unsigned char>(text[i])));
      continue;
    }
    digits[i] = static_cast<std::int8_t>(DigitValue(byte));
  }
  return digits;
}

}  // namespace

std::string HexTextToBytes(std::string_view Text, bool DoubleByteCodePage) {
  const std::vector<std::int8_t> digits = DigitsOf(Text, DoubleByteCodePage);
  const std::size_t n = digits.size();
  std::string bytes;
  bytes.reserve(n / 2 + 1);
  std::size_t i = 0;
  while (i < n) {
    while (i < n && digits[i] == kNotADigit)
      ++i;
    if (i >= n) break;
    if (i + 1 < n && digits[i + 1] != kNotADigit) {
      bytes.push_back(static_cast<char>(digits[i] * 16 + digits[i + 1]));
    } else {
      bytes.push_back(static_cast<char>(digits[i]));
    }
    i += 2;
  }
  return bytes;
}

}  // namespace ui
