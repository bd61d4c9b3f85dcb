/*
 * Puts a row of characters together from pixels rendered earlier, or hands it to the painter as
 * glyphs when that cannot be done. The constructor measures the font once and settles which way is
 * open. Draw then takes a strip from StripFor, lets CopyCells overwrite the start of the shared
 * run_ image, and lets LayOverhang add the ink that crosses cell borders; in the other order the
 * copy would wipe that ink out. StripFor and DrawGlyphs both place glyphs through GridRun, with
 * different steps.
 */
#include "ui/receive/receive_area/ascii_cells.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace ui {

// Leaves one of three states: glyphs_ empty (no valid raw font, no cell width or a character
// without a glyph), glyphs_ filled but usable_ false (ink reaches too far), or both set. Draw and
// DrawGlyphs choose their way by these.
AsciiCells::AsciiCells(const QFont& font, int cellPixels, int rowPixels, int ascent)
    : font_(font),
      rawFont_(QRawFont::fromFont(font)),
      cellPixels_(cellPixels),
      rowPixels_(rowPixels),
      ascent_(ascent) {
  if (!rawFont_.isValid() || cellPixels_ <= 0) return;
  QString ascii;
  for (char16_t c = kFirst; c <= kLast; ++c)
    ascii.append(QChar(c));
  const QList<quint32> glyphs = rawFont_.glyphIndexesForString(ascii);
  // Glyph index 0 is the font's missing glyph, so one such character rules out the whole set.
  if (glyphs.size() != ascii.size() || glyphs.contains(0u)) return;
  glyphs_.assign(glyphs.begin(), glyphs.end());
  for (quint32 glyph : glyphs_) {
    const QRectF ink = rawFont_.boundingRect(glyph);
    // The widest reach on either side serves all characters. With 8-pixel cells, ink from -0.4 to
    // 8.3 gives 1 on the left (floor -1) and 1 on the right (9 - 8), so pad_ is 1 and a slot 10
    // pixels.
    pad_ = std::max({pad_, static_cast<int>(-std::floor(ink.left())),
                     static_cast<int>(std::ceil(ink.right())) - cellPixels_});
  }
  // Ink beyond the next cell would need more than a neighbour's cell to hold it.
  if (pad_ > cellPixels_) return;
  slotPixels_ = cellPixels_ + 2 * pad_;
  usable_ = true;
}

// The reference holds only until the next call, since erasing or adding a strip moves the others.
const AsciiCells::Strip& AsciiCells::StripFor(const QColor& ink, const QColor& background) {
  for (const Strip& strip : strips_)
    if (strip.ink == ink.rgba() && strip.background == background.rgba()) return strip;
  // Kept small: the pairs on screen change seldom (text, sent, selected, a log's few colours),
  // so an unknown pair replaces the oldest.
  if (strips_.size() >= kMaxStrips) strips_.erase(strips_.begin());
  const int count = static_cast<int>(glyphs_.size());
  Strip strip{ink.rgba(), background.rgba(),
              QImage(slotPixels_ * count, rowPixels_, QImage::Format_RGB32),
              std::vector<bool>(glyphs_.size())};
  strip.cells.fill(background);
  {
    // The inner block ends the painter before the pixels are read and the image is moved into
    // strips_.
    QPainter painter(&strip.cells);
    painter.setPen(ink);
    painter.drawGlyphRun(
        QPointF(0, ascent_),
        GridRun(QList<quint32>(glyphs_.begin(), glyphs_.end()), slotPixels_, pad_));
  }
  // The corner belongs to the slot of the space, the first character, so it shows plain
  // background. The mask drops the alpha byte, which would otherwise upset the comparisons.
  strip.backgroundPixel = strip.cells.pixel(0, 0) & RGB_MASK;
  const QRgb back = strip.backgroundPixel;
  for (int i = 0; i < count && pad_ > 0; ++i) {
    // One differing pixel in either pad is enough, so the rows stop there. Characters left
    // unmarked cost Draw no second pass.
    for (int y = 0; y < rowPixels_ && !strip.overhangs[i]; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(strip.cells.constScanLine(y));
      for (int x = 0; x < pad_; ++x) {
        if ((line[i * slotPixels_ + x] & RGB_MASK) != back ||
            (line[i * slotPixels_ + pad_ + cellPixels_ + x] & RGB_MASK) != back)
          strip.overhangs[i] = true;
      }
    }
  }
  strips_.push_back(std::move(strip));
  return strips_.back();
}

// Copies only pixels that differ from the background, so the neighbour's own ink survives
// elsewhere. With 8-pixel cells, a pad of 1 and cellX 16, the left pad lands on x 15 and the right
// one on x 24; what falls outside the run is dropped.
void AsciiCells::LayOverhang(const Strip& strip, int slot, int cellX, int runWidth) {
  const QRgb back = strip.backgroundPixel;
  const int slotX = slot * slotPixels_;
  for (int y = 0; y < rowPixels_; ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(strip.cells.constScanLine(y)) + slotX;
    QRgb* to = reinterpret_cast<QRgb*>(run_.scanLine(y));
    for (int x = 0; x < pad_; ++x) {
      const int left = cellX - pad_ + x;
      if (left >= 0 && (from[x] & RGB_MASK) != back) to[left] = from[x];
      const int right = cellX + cellPixels_ + x;
      const QRgb beyond = from[pad_ + cellPixels_ + x];
      if (right < runWidth && (beyond & RGB_MASK) != back) to[right] = beyond;
    }
  }
}

template <int kCellPixels>
void AsciiCells::CopyCells(const Strip& strip, QStringView text) {
  // A width known when compiling makes each cell's copy a few moves instead of a call: a full
  // view of hexadecimal is tens of thousands of cells a frame.
  const std::size_t cellBytes =
      static_cast<std::size_t>(kCellPixels > 0 ? kCellPixels : cellPixels_) * sizeof(QRgb);
  const std::size_t slotBytes = static_cast<std::size_t>(slotPixels_) * sizeof(QRgb);
  const std::size_t padBytes = static_cast<std::size_t>(pad_) * sizeof(QRgb);
  for (int y = 0; y < rowPixels_; ++y) {
    // Starts past the left pad, so that only the cell itself is copied. With slots of 10 pixels
    // and a pad of 1, 'A' (41h) is slot 33 and its cell starts at pixel 331.
    const uchar* from = strip.cells.constScanLine(y) + padBytes;
    uchar* to = run_.scanLine(y);
    for (const QChar c : text) {
      std::memcpy(to, from + (c.unicode() - kFirst) * slotBytes, cellBytes);
      to += cellBytes;
    }
  }
}

void AsciiCells::Draw(QPainter& painter, QPoint at, QStringView text, const QColor& ink,
                      const QColor& background) {
  if (text.isEmpty()) return;
  // A scaled screen would stretch the cells.
  if (!usable_ || painter.device()->devicePixelRatio() != 1.0) {
    DrawGlyphs(painter, at, text, ink, background);
    return;
  }
  const Strip& strip = StripFor(ink, background);
  const int width = static_cast<int>(text.size()) * cellPixels_;
  // The image only ever widens, so a short run after a long one allocates nothing. Older pixels
  // stay to the right of the run, which is why the drawing below is limited to its width.
  if (run_.width() < width || run_.height() != rowPixels_)
    run_ = QImage(std::max(width, run_.width()), rowPixels_, QImage::Format_RGB32);
  switch (cellPixels_) {
    case 6:
      CopyCells<6>(strip, text);
      break;
    case 7:
      CopyCells<7>(strip, text);
      break;
    case 8:
      CopyCells<8>(strip, text);
      break;
    default:
      // 0 makes CopyCells take the width from cellPixels_ at run time.
      CopyCells<0>(strip, text);
      break;
  }
  // The cells' own ink first, then what reaches over from the neighbours.
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The slot is an unchecked index: a character outside kFirst to kLast would point outside the
    // strip.
    const int slot = text[i].unicode() - kFirst;
    if (strip.overhangs[slot]) LayOverhang(strip, slot, static_cast<int>(i) * cellPixels_, width);
  }
  painter.drawImage(at, run_, QRect(0, 0, width, rowPixels_));
}

void AsciiCells::DrawGlyphs(QPainter& painter, QPoint at, QStringView text, const QColor& ink,
                            const QColor& background) {
  if (text.isEmpty()) return;
  // The glyph run paints ink only, so the cells' background has to be laid first.
  painter.fillRect(at.x(), at.y(), static_cast<int>(text.size()) * cellPixels_, rowPixels_,
                   background);
  painter.setPen(ink);
  // Without glyph indexes no run can be built, so the text goes through the font itself.
  if (glyphs_.empty()) {
    painter.setFont(font_);
    painter.drawText(at.x(), at.y() + ascent_, text.toString());
    return;
  }
  QList<quint32> indexes;
  indexes.reserve(text.size());
  for (const QChar c : text)
    indexes.append(glyphs_[c.unicode() - kFirst]);
  painter.drawGlyphRun(QPointF(at.x(), at.y() + ascent_),
                       GridRun(std::move(indexes), cellPixels_, 0));
}

// Placed on the grid, not shaped: each glyph starts at its cell.
QGlyphRun AsciiCells::GridRun(QList<quint32> indexes, int step, int offset) const {
  // Heights stay 0, as the baseline comes from the point given to drawGlyphRun.
  QList<QPointF> positions;
  positions.reserve(indexes.size());
  for (qsizetype i = 0; i < indexes.size(); ++i)
    positions.append(QPointF(static_cast<qreal>(i * step + offset), 0));
  QGlyphRun run;
  run.setRawFont(rawFont_);
  run.setGlyphIndexes(indexes);
  run.setPositions(positions);
  return run;
}

}  // namespace ui
