/*
 * Adds up the cells of a run of UTF-16 units, asking the font about a character only when it is
 * first met. Single units are answered from a flat table, surrogate pairs from a hash, and both
 * are filled by the same measuring step. That step divides by the digit width taken at
 * construction, so another font needs a new object.
 */
#include "ui/receive/receive_area/cell_widths.h"

#include <QChar>
#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Cannot be mistaken for a width, since those stored are 0, 1 or 2.
constexpr std::uint8_t kUnknown = 0xFF;

}  // namespace

CellWidths::CellWidths(const QFont& font)
    : font_(font), metrics_(font), bmp_(0x10000, kUnknown), scriptFonts_(font) {
  cellPixels_ = std::max(1, metrics_.horizontalAdvance(QLatin1Char('0')));
  rowPixels_ = std::max(1, metrics_.height());
  // ASCII is known without asking the font: control characters show as one blank cell.
  for (int c = 0; c < 0x80; ++c)
    bmp_[static_cast<std::size_t>(c)] = 1;
  bmp_[u'\n'] = 0;
  bmp_[u'\r'] = 0;
}

int CellWidths::Measure(char32_t code) {
  scriptFonts_.Meet(code);
  // A lone surrogate is measured as it is: converting it to a string would replace it.
  const int pixels = metrics_.horizontalAdvance(
      code <= 0xFFFF ? QString(QChar(static_cast<char16_t>(code))) : QString::fromUcs4(&code, 1));
  if (pixels <= 0) return 0;
  // With 6-pixel cells, 9 pixels give 1.5 and round to 2; 2 pixels give 0 and are raised to 1.
  return std::clamp(static_cast<int>(std::lround(static_cast<double>(pixels) / cellPixels_)), 1, 2);
}

int CellWidths::OfBmp(char16_t unit) {
  std::uint8_t& known = bmp_[unit];
  if (known == kUnknown) {
    const QChar c(unit);
    known = static_cast<std::uint8_t>(c.category() == QChar::Other_Control ? 1 : Measure(unit));
  }
  return known;
}

int CellWidths::Of(const char16_t* units, int count, qint64 cellInLine) {
  int cells = 0;
  for (int i = 0; i < count; ++i) {
    const char16_t unit = units[i];
    if (unit == u'\t') {
      // At cell 5 a tab adds 3; at cell 8 it adds a full 8, never 0.
      cells += kTabStop - static_cast<int>((cellInLine + cells) % kTabStop);
    } else if (QChar::isHighSurrogate(unit) && i + 1 < count &&
               QChar::isLowSurrogate(units[i + 1])) {
      const char32_t code = QChar::surrogateToUcs4(unit, units[i + 1]);
      auto found = beyondBmp_.constFind(code);
      if (found == beyondBmp_.constEnd()) found = beyondBmp_.insert(code, Measure(code));
      cells += found.value();
      ++i;
    } else {
      cells += OfBmp(unit);
    }
  }
  return cells;
}

}  // namespace ui
