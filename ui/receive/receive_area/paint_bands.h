// Drawing tall areas in bands. Qt's raster engine hands a fill (plain or a gradient) of more than
// about a hundred pixel lines to its thread pool and waits for it: thread switches for a few
// microseconds of work, on every frame. What is drawn in bands this tall stays on the painting
// thread.
//
// Threads: main thread only (it paints).
#pragma once

#include <QColor>
#include <QPainter>
#include <QProxyStyle>
#include <QRect>
#include <algorithm>

class QScrollBar;

namespace ui {

constexpr int kBandPixels = 64;

// Calls `draw` with each band of `area`, top to bottom.
template <typename Draw>
void ForEachBand(const QRect& area, Draw draw) {
  for (int y = area.top(); y <= area.bottom(); y += kBandPixels)
    draw(QRect(area.left(), y, area.width(), std::min(kBandPixels, area.bottom() + 1 - y)));
}

inline void FillInBands(QPainter& painter, const QRect& area, const QColor& colour) {
  ForEachBand(area, [&](const QRect& band) { painter.fillRect(band, colour); });
}

// A style that draws scroll bars as `base` does, one band at a time: the Fusion style fills the
// groove and the slider with gradients as tall as the bar, and drawing one bar woke Qt's pool
// threads about a hundred times (twice a second while rows come). Everything else is `base`'s
// own. Takes ownership of `base`.
class ScrollBarInBands : public QProxyStyle {
 public:
  explicit ScrollBarInBands(QStyle* base) : QProxyStyle(base) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
};

// Gives `bar` a ScrollBarInBands over the application's style, where that is Fusion (the style
// whose bar was seen to cost this; a native style may draw each part whole for every band).
void DrawInBands(QScrollBar& bar);

}  // namespace ui
