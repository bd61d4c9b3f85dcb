// How many character cells of the receive area a character takes: the area lays text out on a
// grid of cells as wide as a digit of its font, so that the number of rows a line wraps into
// follows from the line's cell count without laying the text out. Wide (CJK) characters take
// two cells, line breaks and zero-width characters none, a tab reaches the next multiple of 8.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <cstdint>
#include <vector>

#include "ui/receive/receive_area/script_fonts.h"

namespace ui {

class CellWidths {
 public:
  static constexpr int kTabStop = 8;

  explicit CellWidths(const QFont& font);

  int CellPixels() const { return cellPixels_; }
  int RowPixels() const { return rowPixels_; }
  const QFont& Font() const { return font_; }

  // The cells of a group of UTF-16 units that one byte completed, starting at `cellInLine`.
  int Of(const char16_t* units, int count, qint64 cellInLine);

  static bool IsBreak(char16_t unit) { return unit == u'\n' || unit == u'\r'; }

 private:
  int OfBmp(char16_t unit);
  int Measure(char32_t code);

  QFont font_;
  QFontMetrics metrics_;
  int cellPixels_ = 1;
  int rowPixels_ = 1;
  std::vector<std::uint8_t> bmp_;  // measured widths; kUnknown until first seen
  QHash<char32_t, int> beyondBmp_;
  ScriptFonts scriptFonts_;
};

}  // namespace ui
