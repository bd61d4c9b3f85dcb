// Characters beyond printable ASCII on the receive area's grid, each laid out once: a text call
// itemizes and shapes its string (and looks through the fallback fonts for a character the font
// lacks) every time it draws, and the rows that come in are drawn on every frame. The glyph runs
// a layout gives for each character, fallback fonts included, are kept and drawn at its cell,
// as the text call would have placed them.
//
// Threads: main thread only (it paints).
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QStringView>
#include <array>
#include <cstddef>
#include <unordered_map>

#include "ui/receive/receive_area/char_stream.h"

namespace ui {

class ClusterGlyphs {
 public:
  static constexpr int kMaxUnits = CharStream::kMaxOut;  // the UTF-16 units of one character
  // Characters kept; past this the cache starts again (random data meets thousands).
  static constexpr std::size_t kMaxKept = 4096;

  explicit ClusterGlyphs(const QFont& font) : font_(font) {}

  // Draws the character made of `units` in the painter's pen, its baseline starting at
  // `baseline`, as QPainter::drawText(baseline, text) in the same font draws it.
  void Draw(QPainter& painter, QPointF baseline, QStringView units);

 private:
  struct Key {
    std::array<char16_t, kMaxUnits> units{};
    int count = 0;
    bool operator==(const Key& other) const { return count == other.count && units == other.units; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Laid {
    QList<QGlyphRun> runs;  // placed with the line's top at 0
    qreal ascent = 0;
  };

  const Laid& LaidOut(QStringView units);

  QFont font_;
  std::unordered_map<Key, Laid, KeyHash> laid_;
};

}  // namespace ui
