/*
 * Parses in one pass from the left: blanks, sign, base prefix, then digits gathered in 64 bits and
 * checked against a limit. Value is written at the very end, so a failure at any point leaves it
 * alone.
 */
#include "ui/kit/conversions/integer_text.h"

#include <cstdint>

namespace ui {
namespace {

int DigitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  int value = -1;
  if (u >= u'0' && u <= u'9') value = u - u'0';
  if (u >= u'a' && u <= u'f') value = u - u'a' + 10;
  if (u >= u'A' && u <= u'F') value = u - u'A' + 10;
  // In base 10 the letters a to f have values of 10 or more and are refused here.
  return value < base ? value : -1;
}

}  // namespace

bool TryStrToInt(const QString& Text, qint32& Value) {
  qsizetype i = 0;
  const qsizetype n = Text.size();
  while (i < n && Text[i] == u' ')
    ++i;
  bool negative = false;
  if (i < n && (Text[i] == u'-' || Text[i] == u'+')) {
    negative = Text[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < n && Text[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && Text[i] == u'0' && (Text[i + 1] == u'x' || Text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // Also catches a bare sign, "$" or "0x".
  if (i == n) return false;  // no digits at all

  // Decimal must fit the signed range; hexadecimal may use all 32 bits, as a bit pattern.
  const std::uint64_t limit =
      base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t magnitude = 0;
  for (; i < n; ++i) {
    const int digit = DigitValue(Text[i], base);
    if (digit < 0) return false;
    magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // Checking after every digit keeps the 64-bit total from overflowing, however long the text.
    if (magnitude > limit) return false;
  }
  const auto bits = static_cast<std::uint32_t>(magnitude);
  // Negating unsigned avoids signed overflow: "-2147483648" has bits 80000000h, which negate to
  // themselves. "$FFFFFFFF" gives -1.
  Value = static_cast<qint32>(negative ? 0u - bits : bits);
  return true;
}

}  // namespace ui
