// What both systems share: holding the bytes of a character under way, the forms of UTF-8's and
// GB18030's characters, and what a byte that breaks one becomes. Each system converts what the
// held bytes are (code_page_text.cpp in posix/ and win32/).
#include "platform/code_page_text.h"

namespace platform {
namespace {

enum class Shape { Short, Broken, Complete };

bool Within(unsigned char value, unsigned char low, unsigned char high) {
  return value >= low && value <= high;
}

// Unicode's well-formed sequences: the lead byte gives the length and the range of the byte after
// it (no overlong forms, no surrogates, nothing past U+10FFFF); the others are 80h-BFh. A byte that
// starts nothing is left to the converter, which refuses it.
Shape Utf8Shape(const unsigned char* bytes, int count) {
  const unsigned char lead = bytes[0];
  int length = 1;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (Within(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (Within(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (Within(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  for (int i = 1; i < count; ++i) {
    if (!Within(bytes[i], i == 1 ? low : 0x80, i == 1 ? high : 0xBF)) return Shape::Broken;
  }
  return count < length ? Shape::Short : Shape::Complete;
}

// One byte below 81h; two bytes led by 81h-FEh (the converter judges the second); four bytes:
// 81h-FEh, 30h-39h, 81h-FEh, 30h-39h. glibc's converter calls any three bytes after 81h 30h half
// a character, so the form is checked here, or a line end after them would be lost.
Shape Gb18030Shape(const unsigned char* bytes, int count) {
  if (!Within(bytes[0], 0x81, 0xFE)) return Shape::Complete;
  if (count == 1) return Shape::Short;
  if (!Within(bytes[1], 0x30, 0x39)) return Shape::Complete;
  if (count == 2) return Shape::Short;
  if (!Within(bytes[2], 0x81, 0xFE)) return Shape::Broken;
  if (count == 3) return Shape::Short;
  return Within(bytes[3], 0x30, 0x39) ? Shape::Complete : Shape::Broken;
}

// What the code page's form says of the held bytes; Complete leaves the rest to the converter
// (the double-byte pages' lead bytes are the system's to know).
Shape ShapeOf(std::uint32_t codePage, const char* held, int count) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(held);
  if (codePage == 65001) return Utf8Shape(bytes, count);
  if (codePage == 54936) return Gb18030Shape(bytes, count);
  return Shape::Complete;
}

}  // namespace

int CodePageDecoder::Feed(char byte, char16_t* out) {
  held_[heldCount_++] = byte;
  int count = 0;
  Verdict verdict = Verdict::Invalid;
  if (Valid()) {
    switch (ShapeOf(codePage_, held_, heldCount_)) {
      case Shape::Short:
        verdict = Verdict::Short;
        break;
      case Shape::Broken:
        break;
      case Shape::Complete:
        verdict = Convert(out, &count);
        break;
    }
  }
  if (verdict == Verdict::Short && heldCount_ < kMaxHeld) return 0;
  if (verdict == Verdict::Whole) {
    heldCount_ = 0;
    return count;
  }
  // A byte that breaks the character under way is often the start of the next one (a line end
  // after a lone lead byte): what was held is the bad character, the new byte starts afresh.
  const bool cutShort = heldCount_ > 1;
  heldCount_ = 0;
  out[0] = u'\uFFFD';
  return cutShort ? 1 + Feed(byte, out + 1) : 1;
}

bool CodePageAvailable(std::uint32_t codePage) {
  return CodePageDecoder(codePage).Valid();
}

}  // namespace platform
