/*
 * Splits received bytes into text and terminal escape sequences, one byte at a time, and keeps the
 * style that SGR sequences set. FeedSequence handles what can end any sequence, then passes the
 * byte to InEscape or InCsi by state; a final 'm' leads to ApplySgr, which reads the collected
 * numbers and uses ExtendedColour for 38, 48 and 58. State, numbers and style live in the object,
 * so a sequence cut between two chunks goes on in the next. AppendText uses this to append just
 * the text bytes to a string.
 */
#include "ui/receive/receive_area/ansi_escapes.h"

#include <cstring>

namespace ui {
namespace {

constexpr unsigned char kCan = 0x18;
constexpr unsigned char kSub = 0x1A;
constexpr unsigned char kBel = 0x07;
constexpr unsigned char kDel = 0x7F;

bool IsLineEnd(unsigned char byte) {
  return byte == '\n' || byte == '\r';
}

}  // namespace

void AnsiEscapes::StartEscape() {
  state_ = State::kEscape;
  length_ = 1;
}

void AnsiEscapes::StartCsi() {
  state_ = State::kCsi;
  count_ = 0;
  private_ = false;
  intermediate_ = false;
}

// In ground state the byte is taken as ESC without a test, so other ground bytes must not be
// passed here.
AnsiEscapes::Role AnsiEscapes::FeedSequence(unsigned char byte) {
  if (state_ == State::kGround) {  // ESC
    StartEscape();
    return Role::kHidden;
  }
  // What ends any sequence, whatever it is.
  if (IsLineEnd(byte)) {
    // A line end shows even inside a sequence, so an unfinished sequence hides at most the rest of
    // its line.
    state_ = State::kGround;
    return Role::kText;
  }
  if (byte == kCan || byte == kSub) {
    state_ = State::kGround;
    return Role::kEnd;
  }
  const bool string = state_ == State::kString || state_ == State::kStringEscape;
  // An overlong sequence is given up at this byte: what was hidden stays hidden, and this byte
  // shows, or opens a new sequence when it is ESC.
  if (++length_ > (string ? kMaxStringBytes : kMaxControlBytes)) {
    state_ = State::kGround;
    return byte == kEsc ? FeedSequence(byte) : Role::kText;
  }
  switch (state_) {
    case State::kString:
      if (byte == kBel) {
        state_ = State::kGround;
        return Role::kEnd;
      }
      if (byte == kEsc) state_ = State::kStringEscape;
      return Role::kHidden;
    case State::kStringEscape:
      if (byte == '\\') {
        state_ = State::kGround;
        return Role::kEnd;
      }
      // The ESC ended the string and starts a sequence of its own.
      StartEscape();
      // byte is the second of the new sequence: in ESC ] 0 ESC [ 1 m the '[' counts as 2, so the
      // '1' gets 3, the count InCsi expects at the start.
      length_ = 2;
      return InEscape(byte);
    case State::kEscape:
    case State::kEscapeIntermediate:
      return InEscape(byte);
    case State::kCsi:
    case State::kCsiIgnore:
      return InCsi(byte);
    case State::kGround:
      break;
  }
  return Role::kText;
}

AnsiEscapes::Role AnsiEscapes::InEscape(unsigned char byte) {
  // Tested before the control bytes, since ESC is itself below 0x20 and would otherwise show as
  // text.
  if (byte == kEsc) {
    StartEscape();
    return Role::kHidden;
  }
  if (byte < 0x20) return Role::kText;  // acts, and the sequence goes on
  if (byte == kDel) return Role::kHidden;
  if (byte >= 0x80) {  // no sequence: the ESC is dropped, the byte shows
    state_ = State::kGround;
    return Role::kText;
  }
  if (byte < 0x30) {
    state_ = State::kEscapeIntermediate;
    return Role::kHidden;
  }
  if (state_ == State::kEscape) {
    if (byte == '[') {
      StartCsi();
      return Role::kHidden;
    }
    if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
      state_ = State::kString;
      return Role::kHidden;
    }
  }
  state_ = State::kGround;
  return Role::kEnd;
}

AnsiEscapes::Role AnsiEscapes::InCsi(unsigned char byte) {
  if (byte == kEsc) {
    StartEscape();
    return Role::kHidden;
  }
  if (byte < 0x20) return Role::kText;
  if (byte == kDel) return Role::kHidden;
  if (byte >= 0x80) {
    state_ = State::kGround;
    return Role::kText;
  }
  if (byte >= 0x40) {  // the final byte
    // A marker or an intermediate byte makes it another command: CSI > 4 m must not underline.
    const bool sgr = state_ == State::kCsi && byte == 'm' && !private_ && !intermediate_;
    state_ = State::kGround;
    return sgr && ApplySgr() ? Role::kEndStyled : Role::kEnd;
  }
  if (state_ == State::kCsiIgnore) return Role::kHidden;
  if (byte < 0x30) {
    intermediate_ = true;
    return Role::kHidden;
  }
  // A parameter byte after an intermediate one, or a marker after the start, is malformed.
  const bool marker = byte >= 0x3C;
  const bool atStart = length_ == 3;
  if (intermediate_ || (marker && !atStart)) {
    state_ = State::kCsiIgnore;
    return Role::kHidden;
  }
  if (marker) {
    private_ = true;
    return Role::kHidden;
  }
  // count_ stays 0 until a parameter byte comes; an empty number then reads as 0, so CSI ; 1 m is
  // 0 and 1, a reset and then bold.
  if (count_ == 0) {  // the first byte of the first number
    values_[0] = 0;
    subParts_[0] = false;
    count_ = 1;
  }
  if (byte <= '9') {
    if (count_ <= kMaxParameters) {
      std::uint16_t& value = values_[static_cast<std::size_t>(count_ - 1)];
      // Capped, not wrapped: 65567 would wrap to 31 and colour the text, while 65535 matches no
      // case.
      const unsigned next = value * 10u + (byte - '0');
      value = static_cast<std::uint16_t>(next > 0xFFFF ? 0xFFFF : next);
    }
    return Role::kHidden;
  }
  if (byte == ';' || byte == ':') {
    if (count_ < kMaxParameters) {
      values_[static_cast<std::size_t>(count_)] = 0;
      subParts_[static_cast<std::size_t>(count_)] = byte == ':';
    }
    // Stops at kMaxParameters + 1, which marks the surplus: later digits are then dropped instead
    // of joining the last kept number, and readers cut the count back.
    if (count_ <= kMaxParameters) ++count_;
  }
  return Role::kHidden;  // '<' '=' '>' '?' handled above; nothing else is left
}

// i comes in at the 38, 48 or 58 and goes out at the last number used, also on failure, so the
// caller's loop does not read colour parts as attributes. In 38;5;196;1 it moves from 0 to 2,
// colour 196 is taken, and the loop goes on to 1, bold.
bool AnsiEscapes::ExtendedColour(int& i, std::uint32_t& colour) const {
  const int count = count_ > kMaxParameters ? kMaxParameters : count_;
  const auto value = [this](int at) { return values_[static_cast<std::size_t>(at)]; };
  const auto sub = [this](int at) { return subParts_[static_cast<std::size_t>(at)]; };
  int first = i + 1;
  int parts = 0;
  if (first < count && sub(first)) {
    // 38:5:n, 38:2:r:g:b, 38:2:space:r:g:b: the parts are the numbers after ':'.
    while (first + parts < count && sub(first + parts))
      ++parts;
    i = first + parts - 1;
    if (value(first) == 5 && parts >= 2 && value(first + 1) <= 255) {
      colour = TextStyle::Indexed(value(first + 1));
      return true;
    }
    if (value(first) == 2 && parts >= 4) {
      // Five or more parts hold a colour space before red: 38:2:0:10:20:30 has red at first + 2,
      // 38:2:10:20:30 at first + 1.
      const int rgb = parts >= 5 ? first + 2 : first + 1;
      if (value(rgb) > 255 || value(rgb + 1) > 255 || value(rgb + 2) > 255) return false;
      colour = TextStyle::Rgb(value(rgb), value(rgb + 1), value(rgb + 2));
      return true;
    }
    return false;
  }
  // 38;5;n and 38;2;r;g;b: the parts are the numbers that follow.
  if (first >= count) return false;
  if (value(first) == 5) {
    if (first + 1 >= count) {
      i = count - 1;
      return false;
    }
    i = first + 1;
    if (value(first + 1) > 255) return false;
    colour = TextStyle::Indexed(value(first + 1));
    return true;
  }
  if (value(first) == 2) {
    // Cut short, the rest is used up: 38;2;1;4 sets no colour, and its 1 and 4 do not turn on bold
    // and underline.
    if (first + 3 >= count) {
      i = count - 1;
      return false;
    }
    i = first + 3;
    if (value(first + 1) > 255 || value(first + 2) > 255 || value(first + 3) > 255) return false;
    colour = TextStyle::Rgb(value(first + 1), value(first + 2), value(first + 3));
    return true;
  }
  i = first;
  return false;
}

// True only when the style differs from before, so CSI 1 m with bold already on returns false and
// ends as kEnd.
bool AnsiEscapes::ApplySgr() {
  const TextStyle before = style_;
  const int count = count_ > kMaxParameters ? kMaxParameters : count_;
  if (count == 0) style_ = TextStyle();  // CSI m: reset
  for (int i = 0; i < count; ++i) {
    const int value = values_[static_cast<std::size_t>(i)];
    // The parts of a number ("4:3") belong to it; those of a number not read are passed over.
    const bool hasParts = i + 1 < count && subParts_[static_cast<std::size_t>(i) + 1];
    std::uint32_t colour = 0;
    switch (value) {
      case 0:
        style_ = TextStyle();
        break;
      case 1:
        style_.Set(TextStyle::kBold, true);
        break;
      case 2:
        style_.Set(TextStyle::kFaint, true);
        break;
      case 3:
        style_.Set(TextStyle::kItalic, true);
        break;
      case 4:
        // 4:0 is no underline; 4:1 to 4:5 are its kinds (single, double, curly...).
        style_.Set(TextStyle::kUnderline, !hasParts || values_[static_cast<std::size_t>(i) + 1]);
        break;
      case 7:
        style_.Set(TextStyle::kInverse, true);
        break;
      case 21:
        style_.Set(TextStyle::kUnderline, true);  // double underline
        break;
      case 22:
        style_.Set(TextStyle::kBold, false);
        style_.Set(TextStyle::kFaint, false);
        break;
      case 23:
        style_.Set(TextStyle::kItalic, false);
        break;
      case 24:
        style_.Set(TextStyle::kUnderline, false);
        break;
      case 27:
        style_.Set(TextStyle::kInverse, false);
        break;
      case 38:
        if (ExtendedColour(i, colour)) style_.SetForeground(colour);
        continue;
      case 39:
        style_.SetForeground(0);
        break;
      case 48:
        if (ExtendedColour(i, colour)) style_.SetBackground(colour);
        continue;
      case 49:
        style_.SetBackground(0);
        break;
      case 58:  // the underline's colour: read past, not drawn
        ExtendedColour(i, colour);
        continue;
      default:
        if (value >= 30 && value <= 37) style_.SetForeground(TextStyle::Indexed(value - 30));
        if (value >= 40 && value <= 47) style_.SetBackground(TextStyle::Indexed(value - 40));
        if (value >= 90 && value <= 97) style_.SetForeground(TextStyle::Indexed(value - 90 + 8));
        if (value >= 100 && value <= 107) style_.SetBackground(TextStyle::Indexed(value - 100 + 8));
        break;
    }
    // In 1:3;4 the 3 is skipped, so bold and underline are set but not italic.
    while (i + 1 < count && subParts_[static_cast<std::size_t>(i) + 1])
      ++i;
  }
  return !(style_ == before);
}

// Adds to out without clearing it; successive chunks need the same escapes object, or the tail of
// a sequence cut between them would show as text.
void AppendText(const char* bytes, std::size_t size, AnsiEscapes& escapes, std::string& out) {
  const char* at = bytes;
  const char* const end = bytes + size;
  while (at < end) {
    if (escapes.Ground()) {  // up to the next ESC at once
      const void* esc = std::memchr(at, AnsiEscapes::kEsc, static_cast<std::size_t>(end - at));
      const char* stop = esc ? static_cast<const char*>(esc) : end;
      out.append(at, static_cast<std::size_t>(stop - at));
      at = stop;
      if (at == end) break;
    }
    // Here the byte is an ESC or inside a sequence; a control byte such as a tab comes back as
    // kText and is kept.
    const char byte = *at++;
    if (escapes.Feed(static_cast<unsigned char>(byte)) == AnsiEscapes::Role::kText) out += byte;
  }
}

}  // namespace ui
