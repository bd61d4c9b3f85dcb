// The terminal's screen without a widget: libvterm's VT100/xterm emulator (its parser and state)
// fed with the received bytes (decoded from the device's encoding first where that is not UTF-8),
// the cells kept here as plain values (primary and alternate screen), the lines that scrolled off
// the top kept as scrollback (kScrollbackLines, the oldest dropped first), and the rows changed
// since the widget last looked. The cells are ours rather than libvterm's screen layer's so that a
// line feed at the bottom moves rows, not every cell of the screen, and a line scrolled off is
// copied once, as many cells as it uses. What the emulator answers
// to the device (a cursor position report, a device attributes reply) goes to `Answer`.
//
// Threads: main thread only (one thread at a time; libvterm keeps no global state).
#pragma once

#include <QByteArrayView>
#include <QColor>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/kit/conversions/text_encoding.h"
#include "ui/receive/receive_area/char_stream.h"

struct VTerm;
struct VTermState;

namespace ui {

// One character cell. Colours are the emulator's, as RGB, unless the cell keeps the default.
struct TerminalCell {
  enum Flag : std::uint8_t {
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kInverse = 8,
    kDefaultFg = 16,
    kDefaultBg = 32,
    kStrike = 64,
    kProtected = 128,  // DECSCA: kept by a selective erase (not drawn differently)
  };
  char32_t ch = U' ';      // 0: the right half of a wide character
  char32_t mark = 0;       // a first combining mark on it, if any
  std::uint8_t width = 1;  // 2 for a wide character's left half
  std::uint8_t flags = kDefaultFg | kDefaultBg;
  QRgb fg = 0;
  QRgb bg = 0;

  bool operator==(const TerminalCell&) const = default;
  // Whether two cells are drawn with the same pen, font and fill.
  bool SameLook(const TerminalCell& other) const {
    return ((flags ^ other.flags) & ~kProtected) == 0 && fg == other.fg && bg == other.bg;
  }
};

using TerminalLine = std::vector<TerminalCell>;  // trailing blanks left out in the scrollback

class TerminalScreen {
 public:
  static constexpr std::size_t kScrollbackLines = 10'000;

  TerminalScreen(int rows, int columns);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Where the emulator's answers go (bytes for the device).
  void SetAnswer(std::function<void(std::string_view)> answer) { answer_ = std::move(answer); }
  // Received bytes in the device's encoding; a character split between calls comes out whole.
  void SetEncoding(TextEncoding encoding);
  void SetEncodingIfChanged(TextEncoding encoding) {
    if (encoding != encoding_) SetEncoding(encoding);
  }
  void Feed(QByteArrayView bytes);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // Rows and columns the area holds; the screen's content is kept as the emulator reflows it.
  void Resize(int rows, int columns);

  TerminalCell Cell(int row, int column) const;
  // A screen row's cells, Columns() of them.
  const TerminalLine& Row(int row) const { return Buffer()[static_cast<std::size_t>(row)]; }
  // A screen row's text, trailing blanks left out (for tests and copying).
  std::u32string RowText(int row) const;
  struct Cursor {
    int row = 0;
    int column = 0;
    bool visible = true;
  };
  Cursor CursorAt() const { return cursor_; }
  bool AlternateScreen() const { return altScreen_; }
  // DECCKM: the device asked for the cursor keys' application form (read from the emulator as
  // what Up would send).
  bool ApplicationCursorKeys();

  // The scrollback, oldest first; Dropped() counts the lines let go before its first, so that a
  // line's number (Dropped() + index) stays the same while it is kept.
  const std::deque<TerminalLine>& Scrollback() const { return scrollback_; }
  std::size_t Dropped() const { return dropped_; }

  // The rows changed since the last call (first, last + 1), and whether lines scrolled off;
  // nullopt when nothing changed. Asks the emulator for damage it has held back first.
  struct Damage {
    int firstRow = 0;
    int endRow = 0;
    // Lines that went into the scrollback, less those the emulator took back (a taller screen).
    long long pushed = 0;
  };
  std::optional<Damage> TakeDamage();

 private:
  struct Callbacks;
  void Damaged(int firstRow, int endRow);
  void Write(const char* bytes, std::size_t length);
  std::vector<TerminalLine>& Buffer() { return altScreen_ ? alternate_ : primary_; }
  const std::vector<TerminalLine>& Buffer() const { return altScreen_ ? alternate_ : primary_; }
  // A blank cell as an erase leaves it: the pen's colours, nothing else.
  TerminalCell Blank() const;
  void EraseRows(int firstRow, int endRow);
  // The primary screen's top row goes to the scrollback.
  void PushLine(const TerminalLine& row);

  struct VTermDeleter {
    void operator()(VTerm* vt) const;
  };
  std::unique_ptr<VTerm, VTermDeleter> vt_;
  VTermState* state_ = nullptr;  // vt_'s own
  int rows_;
  int columns_;
  std::vector<TerminalLine> primary_;    // rows_ rows of columns_ cells
  std::vector<TerminalLine> alternate_;  // the same, while the device uses the other screen
  TerminalCell pen_;                     // what the next character is drawn with
  std::deque<TerminalLine> scrollback_;
  std::size_t dropped_ = 0;
  Cursor cursor_;
  bool altScreen_ = false;
  std::optional<Damage> damage_;
  std::function<void(std::string_view)> answer_;
  // Non-UTF-8 encodings are decoded here and fed to the emulator as UTF-8.
  TextEncoding encoding_ = TextEncoding::Utf8;
  // How many bytes at the end of `bytes` start a UTF-8 character they do not finish.
  static qsizetype IncompleteUtf8Tail(QByteArrayView bytes);

  std::optional<CharStream> decoder_;
  std::string decoded_;
  // UTF-8 fed as it is: the start of a character that the chunk cut off, held for the next
  // chunk (libvterm shows a character split between two writes after other text as U+FFFD).
  std::string heldUtf8_;
  char16_t high_ = 0;  // a surrogate pair's first half, decoded
  // While set, the emulator's output goes here instead of to the device (the DECCKM probe).
  std::string* probe_ = nullptr;
};

}  // namespace ui
