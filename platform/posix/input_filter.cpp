/*
 * Carries the filter settings in one word and compacts received bytes in place according to them.
 * Apply resolves error marks first and drops zeros last, in `keep`. The mark state lives in state_
 * between calls, so FF 00 at the end of one read and 41 at the start of the next still count as
 * one mark.
 */
#include "platform/posix/input_filter.h"

namespace platform::posix {
namespace {

constexpr std::byte kEscape{0xFF};
constexpr std::byte kZero{0x00};

constexpr std::uint32_t kDropZerosBit = 1u << 8;
constexpr std::uint32_t kReadMarksBit = 1u << 9;
constexpr std::uint32_t kReplaceErrorsBit = 1u << 10;

}  // namespace

std::uint32_t InputFilterSettings::Pack() const {
  // The cast stops a negative char from sign-extending over the flag bits: errorChar 0xFF with
  // dropZeros packs to 0x1FF.
  return static_cast<unsigned char>(errorChar) | (dropZeros ? kDropZerosBit : 0) |
         (readMarks ? kReadMarksBit : 0) | (replaceErrors ? kReplaceErrorsBit : 0);
}

InputFilterSettings InputFilterSettings::Unpack(std::uint32_t packed) {
  return {(packed & kDropZerosBit) != 0, (packed & kReadMarksBit) != 0,
          (packed & kReplaceErrorsBit) != 0, static_cast<char>(packed & 0xFF)};
}

std::size_t InputFilter::Apply(std::span<std::byte> bytes, const InputFilterSettings& settings,
                               MarkedErrors& seen) {
  if (!settings.dropZeros && !settings.readMarks) return bytes.size();

  std::size_t kept = 0;
  auto keep = [&](std::byte value) {
    if (settings.dropZeros && value == kZero) return;
    bytes[kept++] = value;
  };
  for (const std::byte value : bytes) {
    if (!settings.readMarks) {
      keep(value);
      continue;
    }
    switch (state_) {
      case State::Plain:
        if (value == kEscape) {
          state_ = State::AfterEscape;
        } else {
          keep(value);
        }
        break;
      case State::AfterEscape:
        if (value == kZero) {
          state_ = State::AfterEscapeZero;
          break;
        }
        // "\377 \377" is a real \377; the driver makes no other pair, but a stray one is kept
        // as it came rather than lost.
        keep(kEscape);
        if (value != kEscape) keep(value);
        state_ = State::Plain;
        break;
      case State::AfterEscapeZero:
        (value == kZero ? seen.zeroWithError : seen.byteWithError) = true;
        // With replaceErrors and errorChar '?', FF 00 41 leaves one byte, 3F. Without replacement,
        // FF 00 00 under dropZeros leaves nothing, yet zeroWithError is still set.
        keep(settings.replaceErrors ? static_cast<std::byte>(settings.errorChar) : value);
        state_ = State::Plain;
        break;
    }
  }
  return kept;
}

}  // namespace platform::posix
