// Hexadecimal input of any bytes: never a crash, and every byte of the result is spelled by
// digits of the input, in order: the digit runs of the input, paired from the left, give the
// result and nothing else. A double-byte code page changes nothing, since the second byte of a
// two-byte character is judged by its value like any other byte.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string singleByte = ui::HexTextToBytes(text, false);
  const std::string doubleByte = ui::HexTextToBytes(text, true);
  if (singleByte != Spelled(text)) std::abort();
  if (doubleByte != singleByte) std::abort();
  if (singleByte.size() > size) std::abort();
  return 0;
}
