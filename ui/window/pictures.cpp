#include "ui/window/pictures.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ui {
namespace {

// A transparent square of `size` logical pixels at `ratio`; a painter on it draws in logical
// pixels.
QPixmap Blank(int size, qreal ratio) {
  const int side = qMax(1, qRound(size * ratio));
  QPixmap pixmap(side, side);
  pixmap.setDevicePixelRatio(qreal(side) / size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// An icon whose pixmaps are painted at the size and density asked for, so that it is as sharp
// at 200 % as at 100 %. `paint` draws into the square (0, 0, size, size).
class PaintedIconEngine : public QIconEngine {
 public:
  using Painter = void (*)(QPainter&, int size);
  explicit PaintedIconEngine(Painter draw) : paint_(draw) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    const int size = qMin(rect.width(), rect.height());
    painter->save();
    painter->translate(rect.topLeft());
    paint_(*painter, size);
    painter->restore();
  }
  // Qt asks for the size in device pixels (the logical size times the density) and sets the
  // density on what it gets.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    const int side = qMin(size.width(), size.height());
    QPixmap pixmap = Blank(side, 1);
    QPainter p(&pixmap);
    paint_(p, side);
    p.end();
    // Greyed out as the style greys any icon out.
    if (mode == QIcon::Disabled) return QIcon(pixmap).pixmap(QSize(side, side), 1, mode);
    return pixmap;
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    // What a window system asks for by size (the title bar's and the task bar's icons).
    return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
  }
  QIconEngine* clone() const override { return new PaintedIconEngine(paint_); }

 private:
  Painter paint_;
};

// A round lamp in a dark bezel; `core` is the glass's colour at its centre, `rim` at its edge.
QPixmap Lamp(QColor core, QColor rim, bool glowing, qreal ratio) {
  QPixmap pixmap = Blank(32, ratio);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (glowing) {
    QRadialGradient glow(QPointF(16, 16), 16);
    QColor halo = core;
    halo.setAlpha(110);
    glow.setColorAt(0.55, halo);
    glow.setColorAt(1.0, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRectF(0, 0, 32, 32));
  }
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  p.setBrush(QColor(90, 90, 90));
  p.drawEllipse(QRectF(4, 4, 24, 24));
  QRadialGradient glass(QPointF(13.5, 12.5), 11);
  glass.setColorAt(0.0, core.lighter(glowing ? 160 : 115));
  glass.setColorAt(0.6, core);
  glass.setColorAt(1.0, rim);
  p.setPen(Qt::NoPen);
  p.setBrush(glass);
  p.drawEllipse(QRectF(6.5, 6.5, 19, 19));
  p.setBrush(QColor(255, 255, 255, glowing ? 170 : 90));  // the glint
  p.drawEllipse(QRectF(10, 9, 6, 4));
  return pixmap;
}

// A push-pin drawn in a 16 × 16 box; `pushed` shows it straight down into the surface.
QPixmap Pin(bool pushed, qreal ratio) {
  QPixmap pixmap = Blank(16, ratio);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor head = pushed ? QColor(200, 30, 30) : QColor(60, 110, 200);
  if (pushed) {
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.drawLine(QPointF(8, 11), QPointF(8, 15.5));  // the needle, seen sinking in
    p.setPen(QPen(head.darker(150), 1));
    p.setBrush(head);
    p.drawRect(QRectF(5.5, 7, 5, 4));        // the body
    p.drawEllipse(QRectF(2.5, 1.5, 11, 6));  // the head, seen from above the surface
  } else {
    p.translate(8, 8);
    p.rotate(-45);  // lying on its side, loose
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.drawLine(QPointF(2, 0), QPointF(7.5, 0));
    p.setPen(QPen(head.darker(150), 1));
    p.setBrush(head);
    p.drawRect(QRectF(-3, -2, 5, 4));
    p.drawRoundedRect(QRectF(-7, -4.5, 3.5, 9), 1.2, 1.2);
  }
  return pixmap;
}

// A door with an arrow leading out, on a 16 × 16 grid scaled to `size`.
void PaintExitGlyph(QPainter& p, int size) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 16.0, size / 16.0);
  p.setPen(QPen(QColor(90, 55, 20), 1));
  p.setBrush(QColor(170, 110, 50));
  p.drawRect(QRectF(1.5, 1.5, 8, 13));  // the door frame
  p.setBrush(QColor(120, 75, 30));
  QPainterPath door;  // the door, swung open towards the viewer
  door.moveTo(1.5, 1.5);
  door.lineTo(6.5, 3);
  door.lineTo(6.5, 15.5);
  door.lineTo(1.5, 14.5);
  door.closeSubpath();
  p.drawPath(door);
  p.setPen(QPen(QColor(200, 20, 20), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(8, 8), QPointF(14.5, 8));  // the arrow out
  p.drawLine(QPointF(12, 5.5), QPointF(14.5, 8));
  p.drawLine(QPointF(12, 10.5), QPointF(14.5, 8));
  p.restore();
}

}  // namespace

QPixmap PortOpenLamp(qreal ratio) {
  return Lamp(QColor(40, 220, 60), QColor(0, 110, 20), true, ratio);
}

QPixmap PortClosedLamp(qreal ratio) {
  return Lamp(QColor(70, 80, 70), QColor(30, 35, 30), false, ratio);
}

QPixmap NormalWindowGlyph(qreal ratio) {
  return Pin(false, ratio);
}

QPixmap PinnedWindowGlyph(qreal ratio) {
  return Pin(true, ratio);
}

QIcon ExitGlyph() {
  // QIcon owns its engine (Qt's interface takes it so).
  return QIcon(new PaintedIconEngine(PaintExitGlyph));
}

void PaintProgramIcon(QPainter& p, int size) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 64.0, size / 64.0);  // drawn on a 64 × 64 grid
  // A terminal screen...
  QLinearGradient case_(0, 0, 0, 64);
  case_.setColorAt(0, QColor(255, 150, 40));
  case_.setColorAt(1, QColor(210, 100, 0));
  p.setPen(QPen(QColor(120, 60, 0), 2));
  p.setBrush(case_);
  p.drawRoundedRect(QRectF(3, 5, 58, 44), 7, 7);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 40, 25));
  p.drawRoundedRect(QRectF(9, 11, 46, 32), 3, 3);
  p.setPen(QPen(QColor(90, 255, 120), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(16, 19), QPointF(24, 27), QPointF(16, 35)}));  // a prompt
  p.drawLine(QPointF(29, 35), QPointF(42, 35));
  // ...on a serial plug.
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.setBrush(QColor(190, 195, 200));
  QPainterPath plug;
  plug.moveTo(14, 52);
  plug.lineTo(50, 52);
  plug.lineTo(46, 62);
  plug.lineTo(18, 62);
  plug.closeSubpath();
  p.drawPath(plug);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(50, 50, 50));
  for (int pin = 0; pin < 5; ++pin)
    p.drawEllipse(QPointF(21 + pin * 5.5, 56), 1.6, 1.6);
  p.restore();
}

QIcon ProgramIcon() {
  return QIcon(new PaintedIconEngine(PaintProgramIcon));
}

qreal ScreenPixelRatio() {
  return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

}  // namespace ui
