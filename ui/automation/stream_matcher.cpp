// Threads: see stream_matcher.h.
#include "ui/automation/stream_matcher.h"

#include <algorithm>

namespace ui {

// Precomputes, for every byte value, the pattern positions it may fill, then moves partial matches
// through those masks. The words for one byte lie side by side in masks_, which StepWide relies
// on; Reset clears only state_, so the matcher can be used again.
StreamMatcher::StreamMatcher(const BytePattern& pattern)
    : length_(pattern.size()), words_(std::max<std::size_t>(1, (pattern.size() + 63) / 64)) {
  masks_.assign(256 * words_, 0);
  state_.assign(words_, 0);
  for (std::size_t position = 0; position < length_; ++position) {
    const std::uint64_t bit = std::uint64_t{1} << (position % 64);
    const std::size_t word = position / 64;
    if (pattern[position] == kAnyByte) {
      for (std::size_t byte = 0; byte < 256; ++byte)
        masks_[byte * words_ + word] |= bit;
    } else {
      masks_[static_cast<std::size_t>(pattern[position]) * words_ + word] |= bit;
    }
  }
  // An empty pattern never matches: no bit is ever its last.
  last_ = length_ == 0 ? 0 : std::uint64_t{1} << ((length_ - 1) % 64);
}

void StreamMatcher::Reset() {
  std::fill(state_.begin(), state_.end(), 0);
}

bool StreamMatcher::StepWide(unsigned char byte) {
  const std::uint64_t* mask = &masks_[std::size_t{byte} * words_];
  std::uint64_t carry = 1;  // a match may start at every byte
  for (std::size_t word = 0; word < words_; ++word) {
    // Saved before the shift drops it: in a pattern of 70, a match at position 63 goes on as bit 0
    // of the next word.
    const std::uint64_t out = state_[word] >> 63;
    state_[word] = ((state_[word] << 1) | carry) & mask[word];
    carry = out;
  }
  return (state_[words_ - 1] & last_) != 0;
}

}  // namespace ui
