#include "ui/receive/receive_area/paint_bands.h"

#include <QApplication>
#include <QImage>
#include <QPaintDevice>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

namespace ui {

void ScrollBarInBands::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
  const QRect whole = option->rect;
  // A bar that fades in and out does not cover its rectangle; a scaled screen would need bands
  // of device pixels. Both are drawn whole.
  if (control != CC_ScrollBar || whole.height() <= kBandPixels ||
      painter->device()->devicePixelRatio() != 1.0 ||
      styleHint(SH_ScrollBar_Transient, option, widget) != 0) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // Each band is drawn into an image of its own size and put in place: the style sets clips of
  // its own while it draws, which would undo a clip to the band, but not the image's edges.
  QImage band(whole.width(), kBandPixels, QImage::Format_RGB32);
  ForEachBand(whole, [&](const QRect& area) {
    band.fill(option->palette.color(QPalette::Window));
    {
      QPainter bandPainter(&band);
      bandPainter.setRenderHints(painter->renderHints());
      bandPainter.translate(-area.left(), -area.top());
      QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
    }
    painter->drawImage(area.topLeft(), band, QRect(QPoint(0, 0), area.size()));
  });
}

void DrawInBands(QScrollBar& bar) {
  const QString name = QApplication::style()->name();
  if (name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return;
  QStyle* base = QStyleFactory::create(name);
  if (base == nullptr) return;
  // The bar does not own its style; as its child the style goes with it.
  auto* style = new ScrollBarInBands(base);
  style->setParent(&bar);
  bar.setStyle(style);
}

}  // namespace ui
