// Text in a code page, converted by the system: the way to a device's encoding where the toolkit
// has no converter of its own for it (Qt built without ICU, as on Windows). Code pages are named
// by their Windows numbers (65001 UTF-8, 54936 GB18030, 936 GBK, 950 Big5, 932 Shift_JIS,
// 949 Korean, 28591 Latin-1, 1252 Western); on Linux each number stands for glibc's converter
// closest to what Windows does with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace platform {

// Bytes turned into UTF-16 one byte at a time, the bytes of a character under way held between
// calls, so that a character whose bytes arrive apart comes out whole with its last byte.
class CodePageDecoder {
 public:
  static constexpr int kMaxOut = 8;  // UTF-16 units that one Feed writes at most

  explicit CodePageDecoder(std::uint32_t codePage);
  CodePageDecoder(CodePageDecoder&&) noexcept;
  CodePageDecoder& operator=(CodePageDecoder&&) noexcept;
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;
  ~CodePageDecoder();

  // False when this system cannot convert the code page; Failure() then says why.
  bool Valid() const { return failure_.ok(); }
  const Outcome& Failure() const { return failure_; }

  // Feeds one byte; writes the units it completes to `out` and returns their number (0 in the
  // middle of a character). A byte that does not decode becomes U+FFFD; a byte that cuts the
  // held character short turns what was held into one U+FFFD and is then decoded on its own.
  int Feed(char byte, char16_t* out);
  // True between characters: no byte of an unfinished one is held.
  bool Clean() const { return heldCount_ == 0; }
  // Forgets a character under way.
  void Reset() { heldCount_ = 0; }

 private:
  static constexpr int kMaxHeld = 4;  // the longest character: UTF-8's and GB18030's four bytes

  enum class Verdict { Whole, Short, Invalid };
  // Per system: the held bytes, which the code page's form allows so far, as one character. Whole
  // writes its units and their number.
  Verdict Convert(char16_t* out, int* count);

  struct Converter;  // per system: glibc's iconv descriptor; nothing on Windows
  std::uint32_t codePage_;
  std::unique_ptr<Converter> converter_;
  Outcome failure_;
  char held_[kMaxHeld] = {};
  int heldCount_ = 0;
};

// Text in the code page; a character that the code page lacks (or half a surrogate pair) becomes
// '?', never a look-alike. Empty for a code page the system cannot convert.
std::string EncodeCodePage(std::uint32_t codePage, std::u16string_view text);

// Whether this system can convert the code page.
bool CodePageAvailable(std::uint32_t codePage);

}  // namespace platform
