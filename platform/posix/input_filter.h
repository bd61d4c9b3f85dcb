// What the layer does itself to bytes as they enter its input queue, for the line-state flags
// that Linux has no counterpart for: dropping received zero bytes (fNull), and reading the marks
// that the terminal driver puts before bytes received with errors when parity checking is on
// (PARMRK): "\377 \0 X" is X received with a parity or framing error, "\377 \0 \0" a break (or
// a zero byte with an error), "\377 \377" a real \377.
//
// Threads: the filter belongs to the reading thread; its settings travel packed in one word so
// that the thread that sets the line state can hand them over atomically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::posix {

struct InputFilterSettings {
  bool dropZeros = false;      // fNull
  bool readMarks = false;      // parity checking on: the driver marks bytes with errors
  bool replaceErrors = false;  // fErrorChar: a byte with an error becomes errorChar
  char errorChar = 0;

  std::uint32_t Pack() const;
  static InputFilterSettings Unpack(std::uint32_t packed);
  bool operator==(const InputFilterSettings&) const = default;
};

// What the marks said about the bytes just filtered.
struct MarkedErrors {
  bool byteWithError = false;  // "\377 \0 X", X not zero: a parity (or framing) error
  bool zeroWithError = false;  // "\377 \0 \0": a break, or a zero byte with an error

  bool any() const { return byteWithError || zeroWithError; }
};

class InputFilter {
 public:
  // Rewrites `bytes` in place (the result is never longer) and returns how many it kept. A mark
  // cut off at the end of `bytes` is remembered and finished by the next call.
  std::size_t Apply(std::span<std::byte> bytes, const InputFilterSettings& settings,
                    MarkedErrors& seen);
  // Forgets a mark begun but not finished (after a purge, or when the settings change).
  void Reset() { state_ = State::Plain; }

 private:
  enum class State : std::uint8_t { Plain, AfterEscape, AfterEscapeZero };
  State state_ = State::Plain;
};

}  // namespace platform::posix
