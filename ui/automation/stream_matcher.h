// Finds a byte pattern (with bytes that match anything) in a stream of bytes that comes in chunks
// of any size: each byte moves every partial match on at once (shift-and: one bit per pattern
// position, a word of 64 positions at a time), so a match split across chunks, at any byte, is
// found as its last byte comes, and the cost is a few operations a byte whatever the pattern.
// Matches may overlap ("aa" in "aaa" is found twice).
//
// Threads: one thread at a time.
#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <vector>

#include "ui/automation/match_pattern.h"

namespace ui {

class StreamMatcher {
 public:
  explicit StreamMatcher(const BytePattern& pattern);

  // Takes one byte; true when it ends a match.
  bool Step(unsigned char byte) {
    if (words_ == 1) {
      state_[0] = ((state_[0] << 1) | 1u) & masks_[byte];
      return (state_[0] & last_) != 0;
    }
    return StepWide(byte);
  }
  // Forgets the partial matches: what came before cannot end a match any more.
  void Reset();
  std::size_t Length() const { return length_; }

 private:
  bool StepWide(unsigned char byte);

  std::size_t length_ = 0;
  std::size_t words_ = 1;
  std::uint64_t last_ = 0;            // the bit of the pattern's last position in its last word
  std::vector<std::uint64_t> masks_;  // [byte * words_ + word]: positions that byte may fill
  std::vector<std::uint64_t> state_;  // positions a match has reached so far
};

}  // namespace ui
