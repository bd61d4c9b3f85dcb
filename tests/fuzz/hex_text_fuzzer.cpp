// Hexadecimal input of any bytes: never a crash, and every byte of the result is spelled by
// digits of the input, in order: the digit runs of the input, paired from the left, give the
// result and nothing else. A double-byte code page changes only GB18030's four-byte characters,
// which separate whole; the second byte of a two-byte character is judged by its value like any
// other byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/kit/conversions/hex_text.h"

namespace {

int DigitValue(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

// The bytes spelled by the input's digit runs, each run read two digits at a time.
std::string Spelled(std::string_view text) {
  std::string bytes;
  int pending = -1;  // a digit waiting for its partner
  for (const char c : text) {
    const int digit = DigitValue(static_cast<unsigned char>(c));
    if (digit < 0) {
      if (pending >= 0) bytes.push_back(static_cast<char>(pending));
      pending = -1;
    } else if (pending < 0) {
      pending = digit;
    } else {
      bytes.push_back(static_cast<char>(pending * 16 + digit));
      pending = -1;
    }
  }
  if (pending >= 0) bytes.push_back(static_cast<char>(pending));
  return bytes;
}

bool IsLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

bool IsDecimal(unsigned char byte) {
  return byte >= '0' && byte <= '9';
}

// The text with the digit bytes of its four-byte characters made blanks, walking it character by
// character (a lead byte and the byte after it are one character when they start no four-byte
// one).
std::string FourByteCharactersBlanked(std::string_view text) {
  std::string blanked(text);
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(blanked[i]); };
  for (std::size_t i = 0; i < blanked.size(); ++i) {
    if (!IsLead(at(i))) continue;
    if (i + 3 < blanked.size() && IsDecimal(at(i + 1)) && IsLead(at(i + 2)) &&
        IsDecimal(at(i + 3))) {
      blanked[i + 1] = ' ';
      blanked[i + 3] = ' ';
      i += 3;
    } else if (i + 1 < blanked.size()) {
      ++i;
    }
  }
  return blanked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string singleByte = ui::HexTextToBytes(text, false);
  const std::string doubleByte = ui::HexTextToBytes(text, true);
  if (singleByte != Spelled(text)) std::abort();
  if (doubleByte != Spelled(FourByteCharactersBlanked(text))) std::abort();
  if (singleByte.size() > size) std::abort();
  return 0;
}
