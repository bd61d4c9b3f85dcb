// A script's byte pattern in hexadecimal, as expect_hex takes it: pairs of hexadecimal digits,
// each a byte, and "??" for any one byte, with spaces (or nothing) between them: "7E ?? 01 FF",
// "7E??01FF". It is found in received bytes as a plain string of bytes would be.
//
// Threads: a value; used on the script's thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class ScriptHexPattern {
 public:
  // Nothing, with Error saying why, for a text that is no such pattern (a lone digit, another
  // character, nothing at all).
  static std::optional<ScriptHexPattern> Parse(std::string_view Text, std::string& Error);

  std::size_t Size() const { return bytes_.size(); }
  // Whether some byte may be any byte ("??"): such a pattern is nothing to send.
  bool HasAnyByte() const;
  // The bytes it spells, "??" as zero.
  const std::string& Bytes() const { return bytes_; }
  // Where the pattern first starts in Bytes at From or after; npos when nowhere.
  std::size_t FindIn(std::string_view Bytes, std::size_t From = 0) const;

 private:
  std::string bytes_;
  std::vector<bool> any_;  // the byte at this place may be any byte
};

}  // namespace ui
