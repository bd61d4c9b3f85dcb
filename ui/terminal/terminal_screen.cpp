// The terminal's screen over libvterm: see terminal_screen.h.
#include "ui/terminal/terminal_screen.h"

#include <vterm.h>

#include <algorithm>
#include <array>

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

// libvterm's callbacks, each handing on to the screen it was given.
struct TerminalScreen::Callbacks {
  static TerminalScreen& Of(void* user) { return *static_cast<TerminalScreen*>(user); }

  static TerminalCell FromVTerm(const VTermScreen* screen, const VTermScreenCell& in) {
    TerminalCell cell;
    // libvterm marks the right half of a wide character with -1.
    const bool rightHalf = in.chars[0] == static_cast<uint32_t>(-1);
    cell.ch = rightHalf ? 0 : in.chars[0] == 0 ? U' ' : in.chars[0];
    cell.mark = rightHalf || in.chars[0] == 0 ? 0 : in.chars[1];
    cell.width = static_cast<std::uint8_t>(std::max(1, static_cast<int>(in.width)));
    std::uint8_t flags = 0;
    if (in.attrs.bold) flags |= TerminalCell::kBold;
    if (in.attrs.italic) flags |= TerminalCell::kItalic;
    if (in.attrs.underline) flags |= TerminalCell::kUnderline;
    if (in.attrs.reverse) flags |= TerminalCell::kInverse;
    if (in.attrs.strike) flags |= TerminalCell::kStrike;
    VTermColor fg = in.fg;
    VTermColor bg = in.bg;
    if (VTERM_COLOR_IS_DEFAULT_FG(&fg)) {
      flags |= TerminalCell::kDefaultFg;
    } else {
      vterm_screen_convert_color_to_rgb(screen, &fg);
      cell.fg = qRgb(fg.rgb.red, fg.rgb.green, fg.rgb.blue);
    }
    if (VTERM_COLOR_IS_DEFAULT_BG(&bg)) {
      flags |= TerminalCell::kDefaultBg;
    } else {
      vterm_screen_convert_color_to_rgb(screen, &bg);
      cell.bg = qRgb(bg.rgb.red, bg.rgb.green, bg.rgb.blue);
    }
    cell.flags = flags;
    return cell;
  }

  static void ToVTerm(const TerminalCell& in, VTermScreenCell& out) {
    out = VTermScreenCell{};
    out.chars[0] = in.ch == 0 ? static_cast<uint32_t>(-1) : in.ch == U' ' ? 0 : in.ch;
    out.chars[1] = in.mark;
    out.width = static_cast<char>(in.width);
    out.attrs.bold = (in.flags & TerminalCell::kBold) != 0;
    out.attrs.italic = (in.flags & TerminalCell::kItalic) != 0;
    out.attrs.underline = (in.flags & TerminalCell::kUnderline) != 0;
    out.attrs.reverse = (in.flags & TerminalCell::kInverse) != 0;
    out.attrs.strike = (in.flags & TerminalCell::kStrike) != 0;
    if (in.flags & TerminalCell::kDefaultFg) {
      out.fg.type = VTERM_COLOR_DEFAULT_FG;
    } else {
      vterm_color_rgb(&out.fg, static_cast<uint8_t>(qRed(in.fg)),
                      static_cast<uint8_t>(qGreen(in.fg)), static_cast<uint8_t>(qBlue(in.fg)));
    }
    if (in.flags & TerminalCell::kDefaultBg) {
      out.bg.type = VTERM_COLOR_DEFAULT_BG;
    } else {
      vterm_color_rgb(&out.bg, static_cast<uint8_t>(qRed(in.bg)),
                      static_cast<uint8_t>(qGreen(in.bg)), static_cast<uint8_t>(qBlue(in.bg)));
    }
  }

  static int OnDamage(VTermRect rect, void* user) {
    Of(user).Damaged(rect.start_row, rect.end_row);
    return 1;
  }
  static int MoveRect(VTermRect dest, VTermRect src, void* user) {
    Of(user).Damaged(std::min(dest.start_row, src.start_row), std::max(dest.end_row, src.end_row));
    return 1;
  }
  static int MoveCursor(VTermPos pos, VTermPos old, int visible, void* user) {
    TerminalScreen& screen = Of(user);
    screen.cursor_.row = pos.row;
    screen.cursor_.column = pos.col;
    screen.cursor_.visible = visible != 0;
    screen.Damaged(std::min(pos.row, old.row), std::max(pos.row, old.row) + 1);
    return 1;
  }
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    TerminalScreen& screen = Of(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      screen.cursor_.visible = value->boolean != 0;
      screen.Damaged(screen.cursor_.row, screen.cursor_.row + 1);
    } else if (prop == VTERM_PROP_ALTSCREEN) {
      screen.altScreen_ = value->boolean != 0;
      screen.Damaged(0, screen.rows_);
    }
    return 1;
  }
  static int PushLine(int columns, const VTermScreenCell* cells, void* user) {
    TerminalScreen& screen = Of(user);
    int used = columns;
    while (used > 0 && cells[used - 1].chars[0] == 0 &&
           VTERM_COLOR_IS_DEFAULT_BG(&cells[used - 1].bg))
      --used;
    TerminalLine line;
    line.reserve(static_cast<std::size_t>(used));
    for (int i = 0; i < used; ++i)
      line.push_back(FromVTerm(screen.screen_, cells[i]));
    if (screen.scrollback_.size() == kScrollbackLines) {
      // The oldest line's room is used again rather than freed and allocated anew.
      TerminalLine& oldest = screen.scrollback_.front();
      oldest.swap(line);
      screen.scrollback_.push_back(std::move(oldest));
      screen.scrollback_.pop_front();
      ++screen.dropped_;
    } else {
      screen.scrollback_.push_back(std::move(line));
    }
    if (!screen.damage_) screen.damage_ = Damage{0, 0, 0};
    ++screen.damage_->pushed;
    return 1;
  }
  static int PopLine(int columns, VTermScreenCell* cells, void* user) {
    TerminalScreen& screen = Of(user);
    if (screen.scrollback_.empty()) return 0;
    const TerminalLine& line = screen.scrollback_.back();
    const TerminalCell blank;
    for (int i = 0; i < columns; ++i)
      ToVTerm(static_cast<std::size_t>(i) < line.size() ? line[static_cast<std::size_t>(i)] : blank,
              cells[i]);
    screen.scrollback_.pop_back();
    if (!screen.damage_) screen.damage_ = Damage{0, 0, 0};
    --screen.damage_->pushed;
    return 1;
  }
  static void Output(const char* bytes, size_t length, void* user) {
    TerminalScreen& screen = Of(user);
    if (screen.probe_) {
      screen.probe_->append(bytes, length);
    } else if (screen.answer_) {
      screen.answer_(std::string_view(bytes, length));
    }
  }

  static constexpr VTermScreenCallbacks kScreen = {
      OnDamage, MoveRect, MoveCursor, SetTermProp, nullptr, nullptr, PushLine, PopLine,
  };
};

void TerminalScreen::VTermDeleter::operator()(VTerm* vt) const {
  vterm_free(vt);
}

TerminalScreen::TerminalScreen(int rows, int columns)
    : vt_(vterm_new(std::max(1, rows), std::max(1, columns))),
      rows_(std::max(1, rows)),
      columns_(std::max(1, columns)) {
  vterm_set_utf8(vt_.get(), 1);
  vterm_output_set_callback(vt_.get(), Callbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_.get());
  vterm_screen_set_callbacks(screen_, &Callbacks::kScreen, this);
  // Damage is collected until the widget asks (once a frame), a scroll kept as one move.
  vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCROLL);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  VTermState* state = vterm_obtain_state(vt_.get());
  for (int i = 0; i < static_cast<int>(kPalette.size()); ++i) {
    VTermColor colour = PaletteColour(kPalette[static_cast<std::size_t>(i)]);
    vterm_state_set_palette_color(state, i, &colour);
  }
  // The first frame paints the whole screen.
  damage_ = Damage{0, rows_, 0};
}

TerminalScreen::~TerminalScreen() = default;

void TerminalScreen::SetEncoding(TextEncoding encoding) {
  encoding_ = encoding;
  if (TextEncodingCodePage(encoding) == platform::kCodePageUtf8) {
    decoder_.reset();
  } else {
    decoder_.emplace(encoding);
  }
  high_ = 0;
}

void TerminalScreen::Feed(QByteArrayView bytes) {
  if (bytes.isEmpty()) return;
  if (!decoder_) {
    Write(bytes.data(), static_cast<std::size_t>(bytes.size()));
    return;
  }
  decoded_.clear();
  char16_t units[CharStream::kMaxOut];
  for (const char byte : bytes)
    AppendUtf8(units, decoder_->Feed(byte, units), high_, decoded_);
  Write(decoded_.data(), decoded_.size());
}

void TerminalScreen::Write(const char* bytes, std::size_t length) {
  vterm_input_write(vt_.get(), bytes, length);
}

void TerminalScreen::Resize(int rows, int columns) {
  rows = std::max(1, rows);
  columns = std::max(1, columns);
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_.get(), rows, columns);
  Damaged(0, rows_);
}

TerminalCell TerminalScreen::Cell(int row, int column) const {
  VTermScreenCell cell{};
  if (!vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell)) return {};
  return Callbacks::FromVTerm(screen_, cell);
}

std::u32string TerminalScreen::RowText(int row) const {
  std::u32string text;
  for (int column = 0; column < columns_; ++column) {
    const TerminalCell cell = Cell(row, column);
    if (cell.ch != 0) text += cell.ch;
  }
  while (!text.empty() && text.back() == U' ')
    text.pop_back();
  return text;
}

bool TerminalScreen::ApplicationCursorKeys() {
  std::string sent;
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
  if (damage_->firstRow == damage_->endRow) {
    damage_->firstRow = firstRow;
    damage_->endRow = endRow;
    return;
  }
  damage_->firstRow = std::min(damage_->firstRow, firstRow);
  damage_->endRow = std::max(damage_->endRow, endRow);
}

std::optional<TerminalScreen::Damage> TerminalScreen::TakeDamage() {
  vterm_screen_flush_damage(screen_);
  std::optional<Damage> taken = damage_;
  damage_.reset();
  return taken;
}

}  // namespace ui
