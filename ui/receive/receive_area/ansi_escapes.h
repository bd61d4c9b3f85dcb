// The escape sequences in received text, taken one byte at a time: the state carries from chunk
// to chunk, as the decoder carries half a character, so a sequence split anywhere parses as it
// does whole. SGR sequences (CSI ... m) set the style of the text after them: the 8 colours and
// their bright forms, 256 colours and 24-bit ones (with ';' or ':' between the parts),
// foreground and background, bold, faint, italic, underline, inverse and reset. Every other
// sequence is taken and hidden, not shown: CSI with any final byte, OSC, DCS, SOS, PM and APC
// strings up to BEL or ST, ESC with intermediates (charset selections), ESC with one byte.
//
// What a device's line loses must not swallow the lines after it, and nothing here grows with
// the bytes:
// - a line end (CR, LF) ends an unfinished sequence and shows as the line end, so every line
//   starts outside a sequence (the receive area lays out a line from its start);
// - CAN and SUB cancel a sequence; ESC inside one starts a new one (or ends a string, as ST);
// - other control characters inside a control sequence act as they do outside it (shown), and
//   the sequence goes on, as terminals do;
// - a byte beyond ASCII inside a control sequence ends it and shows;
// - a control sequence longer than kMaxControlBytes, or a string longer than kMaxStringBytes,
//   ends there: the bytes after it show;
// - only kMaxParameters numbers of a CSI are kept (each at most 65535); more are taken unread.
//
// Threads: any; an object belongs to its user.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/receive/receive_area/text_style.h"

namespace ui {

class AnsiEscapes {
 public:
  static constexpr unsigned char kEsc = 0x1B;
  static constexpr int kMaxControlBytes = 256;
  static constexpr int kMaxStringBytes = 4096;
  static constexpr int kMaxParameters = 32;

  // What a byte is.
  enum class Role : std::uint8_t {
    kText,       // shown: no part of a sequence
    kHidden,     // part of a sequence still under way
    kEnd,        // the last byte of a sequence (or the one that cancelled it)
    kEndStyled,  // the last byte of a sequence that changed the style
  };

  AnsiEscapes() = default;
  explicit AnsiEscapes(TextStyle style) : style_(style) {}

  // Outside every sequence: the next byte is text unless it is ESC.
  bool Ground() const { return state_ == State::kGround; }
  // The style that the text after the last sequence has.
  const TextStyle& Style() const { return style_; }
  // Back outside any sequence, the style kept.
  void Abandon() { state_ = State::kGround; }

  Role Feed(unsigned char byte) {
    if (state_ == State::kGround && byte != kEsc) return Role::kText;
    return FeedSequence(byte);
  }

 private:
  enum class State : std::uint8_t {
    kGround,
    kEscape,              // after ESC
    kEscapeIntermediate,  // ESC and bytes 20h-2Fh (charset selections and the like)
    kCsi,                 // ESC [ and its parameters
    kCsiIgnore,           // a CSI not read further (malformed), taken up to its final byte
    kString,              // OSC, DCS, SOS, PM, APC up to BEL or ST
    kStringEscape,        // ESC inside a string: ST when '\' follows
  };

  Role FeedSequence(unsigned char byte);
  Role InEscape(unsigned char byte);
  Role InCsi(unsigned char byte);
  void StartEscape();
  void StartCsi();
  // The SGR sequence just ended; true when the style changed.
  bool ApplySgr();
  // The colour of an extended SGR (38, 48, 58) whose number is the i-th; moves i past its
  // parts. False when it names no colour.
  bool ExtendedColour(int& i, std::uint32_t& colour) const;

  State state_ = State::kGround;
  TextStyle style_;
  int length_ = 0;  // bytes of the sequence so far
  // The CSI's numbers as they come; a part after ':' is marked as belonging to the one before.
  std::array<std::uint16_t, kMaxParameters> values_{};
  std::array<bool, kMaxParameters> subParts_{};
  int count_ = 0;              // numbers begun
  bool private_ = false;       // a private marker (< = > ?) came first: not SGR
  bool intermediate_ = false;  // a byte 20h-2Fh came: not SGR
};

// Appends the bytes that are text to `out`, the sequences left out; `escapes` carries from call
// to call.
void AppendText(const char* bytes, std::size_t size, AnsiEscapes& escapes, std::string& out);

}  // namespace ui
