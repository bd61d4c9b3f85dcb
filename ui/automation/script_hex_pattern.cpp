// Threads: see script_hex_pattern.h.
#include "ui/automation/script_hex_pattern.h"

namespace ui {
namespace {

// Turns a script's pattern text into two parallel lists, byte values and flags for places that
// match anything, and searches received bytes with them. Parse fills both lists in step, one entry
// for each two-character pair, and returns no pattern without a byte. FindIn walks both lists
// together from each possible start.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<ScriptHexPattern> ScriptHexPattern::Parse(std::string_view Text, std::string& Error) {
  ScriptHexPattern pattern;
  std::size_t i = 0;
  while (i < Text.size()) {
    const char c = Text[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    // The two characters of a pair must touch, so "7 E" fails here with position 1; positions in
    // the errors count from 1.
    if (i + 1 >= Text.size() || Text[i + 1] == ' ' || Text[i + 1] == '\t') {
      Error = "a lone character at " + std::to_string(i + 1) + " of the hexadecimal pattern";
      return std::nullopt;
    }
    if (c == '?' && Text[i + 1] == '?') {
      // This zero only keeps bytes_ as long as any_; FindIn tests the flag first and never
      // compares it.
      pattern.bytes_.push_back('\0');
      pattern.any_.push_back(true);
    } else {
      const int high = DigitValue(c);
      const int low = DigitValue(Text[i + 1]);
      if (high < 0 || low < 0) {
        Error = "no hexadecimal byte at " + std::to_string(i + 1) + " of the pattern";
        return std::nullopt;
      }
      pattern.bytes_.push_back(static_cast<char>(high * 16 + low));
      pattern.any_.push_back(false);
    }
    i += 2;
  }
  if (pattern.bytes_.empty()) {
    Error = "the hexadecimal pattern holds no byte";
    return std::nullopt;
  }
  return pattern;
}

bool ScriptHexPattern::HasAnyByte() const {
  for (const bool any : any_)
    if (any) return true;
  return false;
}

std::size_t ScriptHexPattern::FindIn(std::string_view Bytes, std::size_t From) const {
  const std::size_t size = bytes_.size();
  if (Bytes.size() < size) return std::string_view::npos;
  for (std::size_t at = From; at + size <= Bytes.size(); ++at) {
    std::size_t k = 0;
    while (k < size && (any_[k] || Bytes[at + k] == bytes_[k]))
      ++k;
    if (k == size) return at;
  }
  return std::string_view::npos;
}

}  // namespace ui
