/*
 * Lays a character out on first use and replays its stored glyph runs afterwards. Drawing copies
 * the units into a fixed-size key, finds or builds the entry, then shifts it from line top to
 * baseline. Colour is left to the painter's pen, so one entry serves them all.
 */
#include "ui/receive/receive_area/cluster_glyphs.h"

#include <QTextLayout>
#include <algorithm>

namespace ui {

std::size_t ClusterGlyphs::KeyHash::operator()(const Key& key) const {
  std::size_t hash = static_cast<std::size_t>(key.count);
  for (int i = 0; i < key.count; ++i)
    hash = hash * 31 + key.units[static_cast<std::size_t>(i)];
  return hash;
}

const ClusterGlyphs::Laid& ClusterGlyphs::LaidOut(QStringView units) {
  Key key;
  key.count = static_cast<int>(std::min<qsizetype>(units.size(), kMaxUnits));
  std::copy_n(units.utf16(), key.count, key.units.begin());
  const auto found = laid_.find(key);
  if (found != laid_.end()) return found->second;
  // Cleared before the insertion, so the reference returned below outlives this call; a later call
  // may end it.
  if (laid_.size() >= kMaxKept) laid_.clear();
  QTextLayout layout(units.left(key.count).toString(), font_);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  Laid laid;
  if (line.isValid()) {
    laid.runs = layout.glyphRuns();
    laid.ascent = line.ascent();
  }
  return laid_.emplace(key, std::move(laid)).first->second;
}

void ClusterGlyphs::Draw(QPainter& painter, QPointF baseline, QStringView units) {
  const Laid& laid = LaidOut(units);
  const QPointF origin(baseline.x(), baseline.y() - laid.ascent);
  for (const QGlyphRun& run : laid.runs)
    painter.drawGlyphRun(origin, run);
}

}  // namespace ui
