// The terminal's screen over libvterm: see terminal_screen.h.
#include "ui/terminal/terminal_screen.h"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/code_page.h"

namespace ui {
namespace {

// The 16 colours, picked to read on the area's light background: "yellow" is a dark gold and
// "white" a mid grey, as light-background terminal schemes have them.
constexpr std::array<QRgb, 16> kPalette = {
    0x000000, 0xB21818, 0x18A018, 0x8A6A00, 0x1840C8, 0xA018A0, 0x008080, 0x808080,
    0x505050, 0xE03030, 0x20B020, 0xA08000, 0x3060F0, 0xC030C0, 0x10A0A0, 0x404040,
};

VTermColor PaletteColour(QRgb rgb) {
  VTermColor colour;
  vterm_color_rgb(&colour, static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)),
                  static_cast<uint8_t>(qBlue(rgb)));
  return colour;
}

// UTF-16 units to UTF-8, a surrogate pair split between calls kept in `high`.
void AppendUtf8(const char16_t* units, int count, char16_t& high, std::string& out) {
  // A high surrogate waits in high until its low half comes, perhaps in a later call: D83D then
  // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, written as F0 9F 98 80. A low half with
  // nothing waiting is skipped, and a waiting high half followed by an ordinary character is
  // dropped, so no surrogate reaches the output.
  for (int i = 0; i < count; ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c < 0xDC00) {
      high = static_cast<char16_t>(c);
      continue;
    }
    if (c >= 0xDC00 && c < 0xE000) {
      if (!high) continue;
      c = 0x10000 + ((char32_t{high} - 0xD800) << 10) + (c - 0xDC00);
    }
    high = 0;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

}  // namespace

// libvterm's state callbacks, each handing on to the screen it was given.
struct TerminalScreen::Callbacks {
  static TerminalScreen& Of(void* user) { return *static_cast<TerminalScreen*>(user); }

  // The rectangle's part inside the screen.
  static VTermRect Clipped(const TerminalScreen& screen, VTermRect rect) {
    // The ends are clamped from the clamped starts, so a rectangle outside the screen or turned
    // round comes out empty, not with a negative size.
    rect.start_row = std::clamp(rect.start_row, 0, screen.rows_);
    rect.end_row = std::clamp(rect.end_row, rect.start_row, screen.rows_);
    rect.start_col = std::clamp(rect.start_col, 0, screen.columns_);
    rect.end_col = std::clamp(rect.end_col, rect.start_col, screen.columns_);
    return rect;
  }

  // Returning 1 from a callback tells libvterm that the work is done. A position outside the cells
  // is answered the same way, without touching the buffer.
  static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    TerminalScreen& screen = Of(user);
    if (pos.row < 0 || pos.row >= screen.rows_ || pos.col < 0 || pos.col >= screen.columns_)
      return 1;
    TerminalLine& line = screen.Buffer()[static_cast<std::size_t>(pos.row)];
    TerminalCell& cell = line[static_cast<std::size_t>(pos.col)];
    // The pen gives colours and attributes, and the glyph then fills in its own fields. One
    // combining mark is kept with the character; further ones are left out.
    cell = screen.pen_;
    cell.ch = info->chars[0] == 0 ? U' ' : info->chars[0];
    cell.mark = info->chars[0] == 0 ? 0 : info->chars[1];
    cell.width = static_cast<std::uint8_t>(std::max(1, info->width));
    if (info->protected_cell) cell.flags |= TerminalCell::kProtected;
    // A wide character's right half.
    for (int column = pos.col + 1; column < pos.col + info->width && column < screen.columns_;
         ++column) {
      // The right half keeps the colours and flags, so the background runs under the whole
      // character. Its ch of 0 tells it from a blank, which has a space; RowText relies on that.
      TerminalCell& half = line[static_cast<std::size_t>(column)];
      half = cell;
      half.ch = 0;
      half.mark = 0;
      half.width = 1;
    }
    screen.Damaged(pos.row, pos.row + 1);
    return 1;
  }

  static int MoveRect(VTermRect dest, VTermRect src, void* user) {
    TerminalScreen& screen = Of(user);
    std::vector<TerminalLine>& buffer = screen.Buffer();
    src = Clipped(screen, src);
    const int rows = std::min(src.end_row - src.start_row, screen.rows_ - dest.start_row);
    const int columns = std::min(src.end_col - src.start_col, screen.columns_ - dest.start_col);
    if (rows <= 0 || columns <= 0 || dest.start_row < 0 || dest.start_col < 0) return 1;
    // Rows in the order that reads each before it is overwritten; within a row, copy handles
    // the overlap through a temporary.
    TerminalLine cells(static_cast<std::size_t>(columns));
    // Moving up, rows are copied from the top; moving down, from the bottom. With rows 2 to 4
    // moved to 3 to 5, row 4 goes first; starting at row 2 would overwrite row 3 before it was
    // read.
    const bool up = dest.start_row <= src.start_row;
    for (int i = 0; i < rows; ++i) {
      const int offset = up ? i : rows - 1 - i;
      const TerminalLine& from = buffer[static_cast<std::size_t>(src.start_row + offset)];
      std::copy_n(from.begin() + src.start_col, columns, cells.begin());
      TerminalLine& to = buffer[static_cast<std::size_t>(dest.start_row + offset)];
      std::copy(cells.begin(), cells.end(), to.begin() + dest.start_col);
    }
    screen.Damaged(std::min(dest.start_row, src.start_row),
                   std::max(dest.start_row + rows, src.end_row));
    return 1;
  }

  // Lines moving up or down over the whole width move as rows; the rest is left to libvterm's
  // moves and erases.
  static int ScrollRect(VTermRect rect, int downward, int rightward, void* user) {
    TerminalScreen& screen = Of(user);
    rect = Clipped(screen, rect);
    // Returning 0 makes libvterm do the scroll itself through MoveRect and Erase. Rows can only be
    // rotated as a whole, so a sideways scroll or a region narrower than the screen goes that way.
    if (rightward != 0 || rect.start_col != 0 || rect.end_col != screen.columns_) return 0;
    const int height = rect.end_row - rect.start_row;
    if (height <= 0 || downward == 0) return 1;
    std::vector<TerminalLine>& buffer = screen.Buffer();
    const auto first = buffer.begin() + rect.start_row;
    const auto end = buffer.begin() + rect.end_row;
    if (std::abs(downward) >= height) {
      // More than the region holds: it is only erased (nothing goes to the scrollback).
      screen.EraseRows(rect.start_row, rect.end_row);
    } else if (downward > 0) {
      // Saved before the rotation, while the rows leaving are still at the top. A region that
      // starts lower, or the alternate screen, adds nothing to the scrollback.
      if (rect.start_row == 0 && !screen.altScreen_)
        for (int row = 0; row < downward; ++row)
          screen.PushLine(buffer[static_cast<std::size_t>(row)]);
      // With rows 0 to 23 and downward 1, row 1 becomes row 0 and the old row 0 lands in row 23,
      // where EraseRows blanks it. Rotating swaps the rows' storage instead of copying their
      // cells.
      std::rotate(first, first + downward, end);
      screen.EraseRows(rect.end_row - downward, rect.end_row);
    } else {
      // downward is negative here. With rows 2 to 9 and downward -3, row 2 moves to row 5, and the
      // old rows 7 to 9 land in rows 2 to 4 to be erased.
      std::rotate(first, end + downward, end);
      screen.EraseRows(rect.start_row, rect.start_row - downward);
    }
    screen.Damaged(rect.start_row, rect.end_row);
    return 1;
  }

  static int Erase(VTermRect rect, int selective, void* user) {
    TerminalScreen& screen = Of(user);
    rect = Clipped(screen, rect);
    const TerminalCell blank = screen.Blank();
    for (int row = rect.start_row; row < rect.end_row; ++row) {
      TerminalLine& line = screen.Buffer()[static_cast<std::size_t>(row)];
      for (int column = rect.start_col; column < rect.end_col; ++column) {
        TerminalCell& cell = line[static_cast<std::size_t>(column)];
        // A selective erase passes over the cells that PutGlyph marked as protected; a plain one
        // clears them too.
        if (selective && (cell.flags & TerminalCell::kProtected)) continue;
        cell = blank;
      }
    }
    screen.Damaged(rect.start_row, rect.end_row);
    return 1;
  }

  static int InitPen(void* user) {
    Of(user).pen_ = TerminalCell{};
    return 1;
  }

  static void SetFlag(TerminalCell& pen, std::uint8_t flag, bool on) {
    pen.flags = static_cast<std::uint8_t>(on ? pen.flags | flag : pen.flags & ~flag);
  }

  // A colour as the pen keeps it: the default, or RGB (the palette's for indexed colours).
  static void SetColour(TerminalScreen& screen, VTermColor colour, bool background) {
    TerminalCell& pen = screen.pen_;
    // Tested before any conversion, because converting to RGB drops libvterm's mark for a default
    // colour. A default is told by its flag alone, and its stored RGB is 0. The colour is taken by
    // value, as the conversion overwrites it.
    const bool isDefault =
        background ? VTERM_COLOR_IS_DEFAULT_BG(&colour) : VTERM_COLOR_IS_DEFAULT_FG(&colour);
    SetFlag(pen, background ? TerminalCell::kDefaultBg : TerminalCell::kDefaultFg, isDefault);
    QRgb rgb = 0;
    if (!isDefault) {
      vterm_state_convert_color_to_rgb(screen.state_, &colour);
      rgb = qRgb(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
    }
    (background ? pen.bg : pen.fg) = rgb;
  }

  static int SetPenAttr(VTermAttr attr, VTermValue* value, void* user) {
    TerminalScreen& screen = Of(user);
    TerminalCell& pen = screen.pen_;
    switch (attr) {
      case VTERM_ATTR_BOLD:
        SetFlag(pen, TerminalCell::kBold, value->boolean != 0);
        break;
      case VTERM_ATTR_UNDERLINE:
        // libvterm gives a number for the underline's style; single, double and curly all become
        // the one flag.
        SetFlag(pen, TerminalCell::kUnderline, value->number != 0);
        break;
      case VTERM_ATTR_ITALIC:
        SetFlag(pen, TerminalCell::kItalic, value->boolean != 0);
        break;
      case VTERM_ATTR_REVERSE:
        SetFlag(pen, TerminalCell::kInverse, value->boolean != 0);
        break;
      case VTERM_ATTR_STRIKE:
        SetFlag(pen, TerminalCell::kStrike, value->boolean != 0);
        break;
      case VTERM_ATTR_FOREGROUND:
        SetColour(screen, value->color, false);
        break;
      case VTERM_ATTR_BACKGROUND:
        SetColour(screen, value->color, true);
        break;
      default:
        break;
    }
    return 1;
  }

  static int MoveCursor(VTermPos pos, VTermPos old, int visible, void* user) {
    TerminalScreen& screen = Of(user);
    screen.cursor_.row = pos.row;
    screen.cursor_.column = pos.col;
    screen.cursor_.visible = visible != 0;
    // The old row is repainted as well as the new one, or the cursor would stay drawn where it
    // was. The rows between them are included, since damage is a single range.
    screen.Damaged(std::min(pos.row, old.row), std::max(pos.row, old.row) + 1);
    return 1;
  }

  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    TerminalScreen& screen = Of(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      screen.cursor_.visible = value->boolean != 0;
      screen.Damaged(screen.cursor_.row, screen.cursor_.row + 1);
    } else if (prop == VTERM_PROP_ALTSCREEN) {
      // The other buffer comes into view, so every row has to be painted, even where no cell was
      // written.
      screen.altScreen_ = value->boolean != 0;
      screen.Damaged(0, screen.rows_);
    }
    return 1;
  }

  // New rows and columns: fewer rows push the top lines to the scrollback as far as the rows
  // below the cursor are blank, more rows take lines back from it (the primary screen only).
  static int Resize(int rows, int columns, VTermPos* delta, void* user) {
    TerminalScreen& screen = Of(user);
    const int oldRows = screen.rows_;
    if (!screen.altScreen_ && rows < oldRows) {
      // Looks up from the bottom for the last row that must stay, which is the cursor's or one
      // with content. Going from 24 to 20 rows with the cursor in row 21 and blanks below, it
      // stops at 21 and off is 2: rows 0 and 1 go to the scrollback, the cursor moves to row 19,
      // and the two blank rows at the bottom are cut by the resize below.
      int row = oldRows - 1;
      for (; row >= rows; --row)
        if (row == screen.cursor_.row || !Blank(screen.primary_[static_cast<std::size_t>(row)]))
          break;
      const int off = row + 1 - rows;
      if (off > 0) {
        for (int i = 0; i < off; ++i)
          screen.PushLine(screen.primary_[static_cast<std::size_t>(i)]);
        screen.primary_.erase(screen.primary_.begin(), screen.primary_.begin() + off);
        // libvterm adds delta to its cursor position, which keeps the cursor on the same text
        // after the rows have shifted.
        delta->row -= off;
      }
    }
    const TerminalCell blank;
    // Both buffers change size, whichever is showing, so that a later switch finds rows that match
    // rows_ and columns_. Lines are cut or padded at the right end, not wrapped anew.
    for (std::vector<TerminalLine>* buffer : {&screen.primary_, &screen.alternate_}) {
      buffer->resize(static_cast<std::size_t>(rows),
                     TerminalLine(static_cast<std::size_t>(columns), blank));
      for (TerminalLine& line : *buffer)
        line.resize(static_cast<std::size_t>(columns), blank);
    }
    screen.rows_ = rows;
    screen.columns_ = columns;
    if (!screen.altScreen_) {
      // The bottom row taken for each returning line is one of the blank rows just added, so no
      // content is lost. Growing from 20 to 24 rows with three lines saved brings back three and
      // leaves one blank row at the bottom.
      for (int more = rows - oldRows; more > 0 && !screen.scrollback_.empty(); --more) {
        std::rotate(screen.primary_.begin(), screen.primary_.end() - 1, screen.primary_.end());
        TerminalLine& top = screen.primary_.front();
        top = std::move(screen.scrollback_.back());
        // Saved lines are short, as PushLine trims them, so they are padded to the full width
        // before cells are indexed again.
        top.resize(static_cast<std::size_t>(columns), blank);
        screen.scrollback_.pop_back();
        if (!screen.damage_) screen.damage_ = Damage{0, 0, 0};
        // pushed is a net count: it goes below zero when more lines came back from the scrollback
        // than went into it.
        --screen.damage_->pushed;
        ++delta->row;
      }
    }
    // Comes after rows_ is set, because Damaged clamps to it and would leave out the added rows.
    screen.Damaged(0, rows);
    return 1;
  }

  // Whether a row holds nothing but blanks as an erase leaves them.
  static bool Blank(const TerminalLine& line) {
    // A space with a background colour set counts as content, so such a row is not cut away as
    // empty.
    return std::all_of(line.begin(), line.end(), [](const TerminalCell& cell) {
      return cell.ch == U' ' && !cell.mark && (cell.flags & TerminalCell::kDefaultBg);
    });
  }

  static void Output(const char* bytes, size_t length, void* user) {
    TerminalScreen& screen = Of(user);
    // While ApplicationCursorKeys is asking, the bytes are caught in its string and do not go out.
    // Otherwise they are the terminal's replies to the device, dropped when answer_ is not set.
    if (screen.probe_) {
      screen.probe_->append(bytes, length);
    } else if (screen.answer_) {
      screen.answer_(std::string_view(bytes, length));
    }
  }

  // Filled by position, in the order libvterm declares the members; the nulls stand for the bell
  // and the line information. libvterm keeps the pointer it is given, so the table must be static.
  static constexpr VTermStateCallbacks kState = {
      PutGlyph,   MoveCursor,  ScrollRect, MoveRect, Erase,   InitPen,
      SetPenAttr, SetTermProp, nullptr,    Resize,   nullptr,
  };
};

// An erase takes the pen's colours but not its bold, underline or other attributes: after the
// device sets a blue background, an erased row is blue.
TerminalCell TerminalScreen::Blank() const {
  TerminalCell blank;
  blank.flags = pen_.flags & (TerminalCell::kDefaultFg | TerminalCell::kDefaultBg);
  blank.fg = pen_.fg;
  blank.bg = pen_.bg;
  return blank;
}

void TerminalScreen::EraseRows(int firstRow, int endRow) {
  const TerminalCell blank = Blank();
  for (int row = firstRow; row < endRow; ++row) {
    TerminalLine& line = Buffer()[static_cast<std::size_t>(row)];
    std::fill(line.begin(), line.end(), blank);
  }
}

void TerminalScreen::PushLine(const TerminalLine& row) {
  // Trailing blanks are left out.
  std::size_t used = row.size();
  // A blank with a background colour, inverse or underline is visible and ends the trimming. A row
  // of 80 cells holding "ok" and plain blanks is saved as 2 cells, and an empty row as none.
  while (used > 0 && row[used - 1].ch == U' ' && !row[used - 1].mark &&
         (row[used - 1].flags & TerminalCell::kDefaultBg) &&
         !(row[used - 1].flags & (TerminalCell::kInverse | TerminalCell::kUnderline)))
    --used;
  if (scrollback_.size() == kScrollbackLines) {
    // The oldest line's room is used again rather than freed and allocated anew.
    TerminalLine oldest = std::move(scrollback_.front());
    scrollback_.pop_front();
    oldest.assign(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(used));
    scrollback_.push_back(std::move(oldest));
    // Dropping the front line moves the index of every remaining line down by one; dropped_ counts
    // these shifts.
    ++dropped_;
  } else {
    scrollback_.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(used));
  }
  if (!damage_) damage_ = Damage{0, 0, 0};
  // Counted even when the scrollback is full, where its size no longer shows that lines have
  // moved.
  ++damage_->pushed;
}

void TerminalScreen::VTermDeleter::operator()(VTerm* vt) const {
  vterm_free(vt);
}

TerminalScreen::TerminalScreen(int rows, int columns)
    : vt_(vterm_new(std::max(1, rows), std::max(1, columns))),
      rows_(std::max(1, rows)),
      columns_(std::max(1, columns)),
      primary_(static_cast<std::size_t>(rows_), TerminalLine(static_cast<std::size_t>(columns_))),
      alternate_(primary_) {
  vterm_set_utf8(vt_.get(), 1);
  // libvterm keeps this pointer here and in the state callbacks, so the screen must stay at its
  // address for as long as vt_ lives.
  vterm_output_set_callback(vt_.get(), Callbacks::Output, this);
  // The state belongs to the VTerm and goes with it, so it is not freed separately.
  state_ = vterm_obtain_state(vt_.get());
  vterm_state_set_callbacks(state_, &Callbacks::kState, this);
  for (int i = 0; i < static_cast<int>(kPalette.size()); ++i) {
    VTermColor colour = PaletteColour(kPalette[static_cast<std::size_t>(i)]);
    vterm_state_set_palette_color(state_, i, &colour);
  }
  // The reset already runs callbacks that set the pen and erase the cells, so the callbacks,
  // buffers and UTF-8 mode have to be in place before it.
  vterm_state_reset(state_, 1);
  // The first frame paints the whole screen.
  damage_ = Damage{0, rows_, 0};
}

TerminalScreen::~TerminalScreen() = default;

void TerminalScreen::SetEncoding(TextEncoding encoding) {
  encoding_ = encoding;
  // libvterm reads UTF-8 by itself, so that encoding needs no decoder, and Feed takes an empty
  // decoder_ as the sign for it.
  if (TextEncodingCodePage(encoding) == platform::kCodePageUtf8) {
    decoder_.reset();
  } else {
    decoder_.emplace(encoding);
  }
  // What is left of a character in the old encoding must not be joined to bytes of the new one.
  high_ = 0;
  heldUtf8_.clear();
}

void TerminalScreen::Feed(QByteArrayView bytes) {
  if (bytes.isEmpty()) return;
  if (!decoder_) {
    // Whole characters only: the bytes after the last one that the chunk holds whole wait.
    const qsizetype whole = bytes.size() - IncompleteUtf8Tail(bytes);
    // With nothing held, the chunk is written straight from the caller's memory; otherwise it is
    // joined to the held bytes first. For E4 BD and then A0, the first chunk is held whole and the
    // second completes it, so E4 BD A0 is written at once.
    if (heldUtf8_.empty()) {
      Write(bytes.data(), static_cast<std::size_t>(whole));
    } else {
      heldUtf8_.append(bytes.data(), static_cast<std::size_t>(whole));
      Write(heldUtf8_.data(), heldUtf8_.size());
      heldUtf8_.clear();
    }
    heldUtf8_.append(bytes.data() + whole, static_cast<std::size_t>(bytes.size() - whole));
    return;
  }
  decoded_.clear();
  char16_t units[CharStream::kMaxOut];
  for (const char byte : bytes)
    AppendUtf8(units, decoder_->Feed(byte, units), high_, decoded_);
  Write(decoded_.data(), decoded_.size());
}

qsizetype TerminalScreen::IncompleteUtf8Tail(QByteArrayView bytes) {
  // The last lead byte among the final three, and whether its continuation bytes have all come.
  const qsizetype size = bytes.size();
  // Three bytes are enough, since a lead byte four from the end has room for the longest
  // character. An ending of E4 BD finds E4 at back 2 with length 3, so 2 bytes wait; an ending of
  // "A" has length 1 and none wait.
  for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;  // no lead byte near the end: nothing a later byte could complete
}

void TerminalScreen::Write(const char* bytes, std::size_t length) {
  // The callbacks run inside this call, so the cells, cursor and damage are up to date when it
  // returns, and replies to the device go out from within it.
  vterm_input_write(vt_.get(), bytes, length);
}

void TerminalScreen::Resize(int rows, int columns) {
  rows = std::max(1, rows);
  columns = std::max(1, columns);
  if (rows == rows_ && columns == columns_) return;
  // The state's resize callback sets the cells, rows_ and columns_.
  vterm_set_size(vt_.get(), rows, columns);
  // Read back from libvterm, which has applied the delta and kept the cursor inside the new size.
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  cursor_.row = cursor.row;
  cursor_.column = cursor.col;
  Damaged(0, rows_);
}

TerminalCell TerminalScreen::Cell(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return {};
  return Buffer()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::u32string TerminalScreen::RowText(int row) const {
  std::u32string text;
  for (int column = 0; column < columns_; ++column) {
    const TerminalCell cell = Cell(row, column);
    // A wide character adds one character for its two columns, so an index into the text is not a
    // column number. Combining marks are not included.
    if (cell.ch != 0) text += cell.ch;
  }
  while (!text.empty() && text.back() == U' ')
    text.pop_back();
  return text;
}

bool TerminalScreen::ApplicationCursorKeys() {
  std::string sent;
  // libvterm is made to encode the Up key, and the form shows the mode: ESC O A for application
  // keys, ESC [ A otherwise. probe_ points to a local string, so it must be cleared before
  // returning.
  probe_ = &sent;
  vterm_keyboard_key(vt_.get(), VTERM_KEY_UP, VTERM_MOD_NONE);
  probe_ = nullptr;
  return sent == "\x1bOA";
}

void TerminalScreen::Damaged(int firstRow, int endRow) {
  firstRow = std::clamp(firstRow, 0, rows_);
  endRow = std::clamp(endRow, firstRow, rows_);
  if (!damage_) {
    damage_ = Damage{firstRow, endRow, 0};
    return;
  }
  // An empty range means that so far only pushed has been counted. It is replaced, not widened:
  // {0, 0, 1} with row 5 becomes {5, 6, 1}, where a minimum would have drawn in rows 0 to 4 too.
  if (damage_->firstRow == damage_->endRow) {
    damage_->firstRow = firstRow;
    damage_->endRow = endRow;
    return;
  }
  damage_->firstRow = std::min(damage_->firstRow, firstRow);
  damage_->endRow = std::max(damage_->endRow, endRow);
}

std::optional<TerminalScreen::Damage> TerminalScreen::TakeDamage() {
  // Taking the damage starts a new count, so each change is handed over once. Until then changes
  // gather in one range, and nothing is returned when there were none.
  std::optional<Damage> taken = damage_;
  damage_.reset();
  return taken;
}

}  // namespace ui
