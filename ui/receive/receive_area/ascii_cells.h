// Runs of printable ASCII on the receive area's grid, drawn from ready-made cells: each character
// is rendered once per pair of colours into a strip, and a run of characters on a row is put
// together by copying from it and handed to the painter as one image. Text arrives at a steady pace
// and every row is drawn at least once, so the glyph blending that a text call does for each
// character (the most of a frame's cost) is done once per character and colour instead of per
// character drawn.
//
// A cell holds what drawing the glyph on that background gives: the characters sit on whole
// pixels of the grid, so a glyph looks the same wherever it is drawn. Ink that reaches into a
// neighbour's cell (W, w, j at small sizes) is kept beside the cell and laid over the neighbour
// where it differs from the background; ink below the row is cut, as the next row covers it.
// Where two glyphs' ink meets in one pixel the later one's shows, where the painter would blend
// both. On a screen that scales, or with a font whose ink reaches past a neighbour's cell, the
// painter draws the glyphs as before (DrawGlyphs).
//
// Threads: main thread only (it paints).
#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStringView>
#include <vector>

namespace ui {

class AsciiCells {
 public:
  static constexpr char16_t kFirst = 0x20;
  static constexpr char16_t kLast = 0x7E;

  AsciiCells(const QFont& font, int cellPixels, int rowPixels, int ascent);

  // Whether runs can come from cells (on a screen that does not scale).
  bool Usable() const { return usable_; }

  // Draws `text` (printable ASCII only) with its first cell's top left at `at`, its cells filled
  // with `background`.
  void Draw(QPainter& painter, QPoint at, QStringView text, const QColor& ink,
            const QColor& background);
  // The same through the painter's glyph drawing, one glyph per cell.
  void DrawGlyphs(QPainter& painter, QPoint at, QStringView text, const QColor& ink,
                  const QColor& background);

 private:
  struct Strip {
    QRgb ink;
    QRgb background;
    QImage cells;                 // a slot per character: its cell with `pad_` on each side
    std::vector<bool> overhangs;  // per character: ink in the pad beside its cell
    QRgb backgroundPixel = 0;     // the background as the cells hold it (no alpha)
  };

  const Strip& StripFor(const QColor& ink, const QColor& background);
  // The glyphs at `indexes`, the i-th placed at i * step + offset on the baseline.
  QGlyphRun GridRun(QList<quint32> indexes, int step, int offset) const;
  void LayOverhang(const Strip& strip, int slot, int cellX, int runWidth);
  // Puts the cells of `text` side by side into run_; kCellPixels is cellPixels_, or 0 for any.
  template <int kCellPixels>
  void CopyCells(const Strip& strip, QStringView text);

  QFont font_;
  QRawFont rawFont_;
  std::vector<quint32> glyphs_;  // kFirst..kLast; empty when the font lacks one of them
  int cellPixels_;
  int rowPixels_;
  int ascent_;
  int pad_ = 0;
  int slotPixels_ = 0;
  bool usable_ = false;
  static constexpr std::size_t kMaxStrips = 16;
  std::vector<Strip> strips_;  // a few: text, sent, selected, the colours of a coloured log
  QImage run_;                 // reused for each run
};

}  // namespace ui
