/*
 * Paints the stored series and turns mouse input into changes of the visible range. A paint
 * settles the x range first, reduces the visible series to pixel columns over it, takes the y
 * range from those columns or the fixed limits, and stores the result in shown_ before the grid,
 * curves and crosshair are drawn through it. The mouse handlers read shown_ as well, so they act
 * on what was last painted. While following, x comes from the store and zoom_; while holding, it
 * is the held pair.
 */
#include "ui/plot/plot_view.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLine>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ui {

namespace {

constexpr int kLeftMargin = 64;
constexpr int kRightMargin = 12;
constexpr int kTopMargin = 8;
constexpr int kBottomMargin = 24;

// A step of 1, 2 or 5 times a power of ten near Span / Count.
double NiceStep(double span, int count) {
  const double raw = span / std::max(1, count);
  // The span must be above zero, since its logarithm is taken. A span of 700 over 4 labels gives
  // raw 175, magnitude 100 and norm 1.75, so the step is 200.
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double norm = raw / magnitude;
  return (norm < 1.5 ? 1 : norm < 3.5 ? 2 : norm < 7.5 ? 5 : 10) * magnitude;
}

// Steps of time, in ms, at which a clock's labels read well.
double TimeStep(double span, int count) {
  const double raw = span / std::max(1, count);
  if (raw < 1000) return std::max(1.0, NiceStep(span, count));
  static constexpr std::array<double, 13> kSeconds = {1,   2,   5,   10,  15,   30,  60,
                                                      120, 300, 600, 900, 1800, 3600};
  for (const double seconds : kSeconds)
    if (seconds * 1000 >= raw) return seconds * 1000;
  // Beyond an hour the step is rounded up to whole hours: a raw 5,000,000 ms becomes 7,200,000,
  // two hours.
  return std::ceil(raw / 3'600'000) * 3'600'000;
}

int PixelY(double y, const PlotRange& range, const QRect& area) {
  // y1 falls on the top pixel row and y0 on the bottom one, hence height - 1. The range must not
  // be empty.
  const double at = area.top() + (range.y1 - y) / (range.y1 - range.y0) * (area.height() - 1);
  // A value far outside the range would overflow the int; held within 10,000 pixels of the area,
  // its line still runs off the edge.
  return static_cast<int>(
      std::lround(std::clamp(at, area.top() - 10000.0, area.bottom() + 10000.0)));
}

QString ValueText(double value) {
  return QString::number(value, 'g', 6);
}

}  // namespace

QColor PlotView::SeriesColour(int index) {
  static constexpr std::array<QRgb, PlotSeriesStore::kMaxSeries> kColours = {
      0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b, 0xe377c2, 0x17becf,
      0xbcbd22, 0x393b79, 0xad494a, 0x637939, 0x7f7f7f, 0x843c39, 0x3182bd, 0x000000};
  return QColor(kColours[static_cast<std::size_t>(index) % kColours.size()]);
}

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
  // Without tracking, moves arrive only while a button is down and the crosshair would not follow
  // the cursor.
  setMouseTracking(true);
  setMinimumSize(320, 200);
  // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
}

void PlotView::SetStore(const PlotSeriesStore* store) {
  store_ = store;
  // Generations are counted per store, so the number drawn from the old one says nothing about the
  // new one.
  drawnGeneration_ = ~quint64{0};
  update();
}

void PlotView::SetAxis(PlotAxis axis) {
  if (axis == axis_) return;
  axis_ = axis;
  // Held values are milliseconds on one axis and line numbers on the other, so they cannot be
  // carried over; the view starts again from the full window.
  zoom_ = 1;
  FullXRange(heldX0_, heldX1_);
  update();
}

void PlotView::SetAutoscale(bool on) {
  autoscale_ = on;
  update();
}

void PlotView::SetLimits(double low, double high) {
  // Written this way round so that NaN is refused too. The earlier limits then stay, and PixelY
  // never divides by an empty fixed range.
  if (!(high > low)) return;
  low_ = low;
  high_ = high;
  update();
}

void PlotView::Follow() {
  if (!following_) {
    // The span held becomes the part of the window followed.
    double x0 = 0;
    double x1 = 1;
    FullXRange(x0, x1);
    // Holding 2 s of a 10 s window resumes at zoom 0.2; a held span wider than the window resumes
    // at 1. The window measured is that of the current store, so SetStore has to come first.
    zoom_ = x1 > x0 ? std::clamp((heldX1_ - heldX0_) / (x1 - x0), 1e-9, 1.0) : 1.0;
  }
  following_ = true;
  update();
}

void PlotView::Hold() {
  // Has to run before following_ is cleared, or XRange would hand back the old held values.
  if (following_) XRange(heldX0_, heldX1_);
  following_ = false;
  update();
}

void PlotView::ZoomX(double factor, double x) {
  if (following_) {
    zoom_ = std::clamp(zoom_ * factor, 1e-9, 1.0);
  } else {
    // The point x keeps its relative place: 0 to 10 about 4 with factor 0.5 becomes 2 to 7, and 4
    // is still two fifths of the way along.
    const double x0 = x - (x - heldX0_) * factor;
    const double x1 = x + (heldX1_ - x) * factor;
    if (x1 - x0 > 1e-9 * std::max(1.0, std::abs(x))) {
      heldX0_ = x0;
      heldX1_ = x1;
    }
  }
  update();
}

void PlotView::Frame() {
  // Covers new data only; the setters ask for their own repaint.
  if (store_ && store_->Generation() != drawnGeneration_) update();
}

QRect PlotView::PlotArea() const {
  return QRect(kLeftMargin, kTopMargin, std::max(1, width() - kLeftMargin - kRightMargin),
               std::max(1, height() - kTopMargin - kBottomMargin));
}

void PlotView::FullXRange(double& x0, double& x1) const {
  x0 = 0;
  x1 = 1;
  // Nothing has been added yet, so the placeholder range 0 to 1 stands.
  if (!store_ || store_->LastLine() == 0) return;
  const PlotWindowSpan& window = store_->Window();
  const bool byTime = axis_ == PlotAxis::Time;
  if (byTime && window.unit == PlotWindowSpan::Unit::Seconds) {
    x1 = store_->LastTime();
    x0 = x1 - window.length * 1000.0;
    return;
  }
  if (!byTime && window.unit == PlotWindowSpan::Unit::Lines) {
    x1 = static_cast<double>(store_->LastLine());
    x0 = x1 - window.length;
    return;
  }
  // A window of one unit on an axis of the other: from the oldest point kept.
  x1 = byTime ? store_->LastTime() : static_cast<double>(store_->LastLine());
  // Each ring's front is its oldest point, so the fronts alone give the left end. Hidden series
  // count as well, which keeps the x range still when one is switched off.
  x0 = x1;
  for (const PlotSeries& series : store_->Series())
    if (!series.points.Empty()) x0 = std::min(x0, PointX(series.points.Front(), axis_));
  // A single x would leave no width to divide by.
  if (x0 == x1) x0 = x1 - 1;
}

void PlotView::XRange(double& x0, double& x1) const {
  if (!following_) {
    x0 = heldX0_;
    x1 = heldX1_;
    return;
  }
  FullXRange(x0, x1);
  // The right edge stays at the newest point: 0 to 10 at zoom 0.25 shows 7.5 to 10.
  x0 = x1 - (x1 - x0) * zoom_;
}

// Reads columns_, so the reduction for this frame must be done first. Without a store columns_ is
// empty and store_ is not touched.
void PlotView::YRange(double x0, double x1, int width, double& y0, double& y1) {
  if (!autoscale_) {
    y0 = low_;
    y1 = high_;
    return;
  }
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (std::size_t s = 0; s < columns_.size(); ++s) {
    if (!store_->Series()[s].visible) continue;
    for (const PlotColumn& column : columns_[s]) {
      // Columns beyond the edges do not stretch the scale.
      if (column.column < 0 || column.column >= width) continue;
      low = std::min(low, column.min);
      high = std::max(high, column.max);
    }
  }
  (void)x0;
  (void)x1;
  // Still at the infinities: no visible value is in view.
  if (low > high) {
    low = -1;
    high = 1;
  } else if (low == high) {
    // A flat curve needs some height: 50 gives 45 to 55, and 0 gives -1 to 1.
    const double pad = low == 0 ? 1 : std::abs(low) * 0.1;
    low -= pad;
    high += pad;
  } else {
    const double pad = (high - low) * 0.05;
    low -= pad;
    high += pad;
  }
  y0 = low;
  y1 = high;
}

void PlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const QRect area = PlotArea();
  PlotRange range;
  XRange(range.x0, range.x1);
  // Everything after this divides by the span, so it is made positive here.
  if (!(range.x1 > range.x0)) range.x1 = range.x0 + 1;
  const int width = area.width();
  const std::size_t count = store_ ? store_->Series().size() : 0;
  columns_.resize(count);
  for (std::size_t s = 0; s < count; ++s) {
    const PlotSeries& series = store_->Series()[s];
    if (series.visible)
      ReducePlotColumns(series.points, axis_, range.x0, range.x1, width, columns_[s]);
    else
      columns_[s].clear();
  }
  YRange(range.x0, range.x1, width, range.y0, range.y1);
  shown_ = range;
  drawnGeneration_ = store_ ? store_->Generation() : 0;

  DrawGrid(painter, area);
  painter.save();
  // Strokes may reach past the area, above all with fixed limits. The clip ends before the frame
  // and crosshair are drawn.
  painter.setClipRect(area);
  for (std::size_t s = 0; s < count; ++s)
    if (store_->Series()[s].visible) DrawSeries(painter, area, store_->Series()[s], columns_[s]);
  painter.restore();
  painter.setPen(palette().color(QPalette::Mid));
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so the frame
  // surrounds the area without covering it.
  painter.drawRect(area.adjusted(-1, -1, 0, 0));
  DrawCrosshair(painter, area);
}

QString PlotView::XText(double x, double step) const {
  if (axis_ == PlotAxis::Line) return QString::number(static_cast<qint64>(std::llround(x)));
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(x)));
  if (step >= 1000) return at.toString(QStringLiteral("hh:mm:ss"));
  return at.toString(QStringLiteral("mm:ss.zzz"));
}

void PlotView::DrawGrid(QPainter& painter, const QRect& area) const {
  const QFontMetrics metrics(font());
  const QColor grid = palette().color(QPalette::Midlight);
  const QColor text = palette().color(QPalette::Text);
  const PlotRange& range = shown_;
  // y: a label every 40 pixels or so.
  const double yStep = NiceStep(range.y1 - range.y0, std::max(2, area.height() / 40));
  // Starts at the first multiple of the step inside the range: -5 to 105 in steps of 10 is
  // labelled 0 to 100.
  for (double y = std::ceil(range.y0 / yStep) * yStep; y <= range.y1; y += yStep) {
    const int py = PixelY(y, range, area);
    painter.setPen(grid);
    painter.drawLine(area.left(), py, area.right(), py);
    painter.setPen(text);
    // Repeated adding can leave a tiny remainder, or a negative zero, where 0 is meant.
    const double shown = std::abs(y) < yStep * 1e-9 ? 0.0 : y;
    painter.drawText(QRect(0, py - metrics.height() / 2, area.left() - 6, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, ValueText(shown));
  }
  // x: a label every 100 pixels or so; a clock's labels on local time.
  const int xCount = std::max(2, area.width() / 100);
  const double span = range.x1 - range.x0;
  const double xStep =
      axis_ == PlotAxis::Time ? TimeStep(span, xCount) : std::max(1.0, NiceStep(span, xCount));
  double offset = 0;
  // Steps are aligned to local time: in a zone 5:30 ahead of UTC, hourly labels would otherwise
  // fall on the half hour. The offset at the left edge serves the whole range.
  if (axis_ == PlotAxis::Time)
    offset = 1000.0 * QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(range.x0)).offsetFromUtc();
  for (double x = std::ceil((range.x0 + offset) / xStep) * xStep - offset; x <= range.x1;
       x += xStep) {
    const int px = area.left() + PlotColumnOf(x, range.x0, range.x1, area.width());
    painter.setPen(grid);
    painter.drawLine(px, area.top(), px, area.bottom());
    painter.setPen(text);
    painter.drawText(QRect(px - 60, area.bottom() + 4, 120, metrics.height()), Qt::AlignCenter,
                     XText(x, xStep));
  }
}

void PlotView::DrawSeries(QPainter& painter, const QRect& area, const PlotSeries& series,
                          const std::vector<PlotColumn>& columns) const {
  if (columns.empty()) return;
  std::vector<QLine> lines;
  lines.reserve(columns.size() * 2);
  const PlotColumn* previous = nullptr;
  for (const PlotColumn& column : columns) {
    const int px = area.left() + column.column;
    // The join runs from the last value of one column to the first of the next; the stroke after
    // it covers all values between the column's lowest and highest.
    if (previous)
      lines.emplace_back(area.left() + previous->column, PixelY(previous->last, shown_, area), px,
                         PixelY(column.first, shown_, area));
    lines.emplace_back(px, PixelY(column.min, shown_, area), px, PixelY(column.max, shown_, area));
    previous = &column;
  }
  painter.setPen(QPen(SeriesColour(series.colour), 1));
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

double PlotView::XAt(int pixel) const {
  const QRect area = PlotArea();
  // The half aims at the pixel's centre: over 100 pixels showing 0 to 100, the first pixel reads
  // 0.5.
  return shown_.x0 + (pixel - area.left() + 0.5) / area.width() * (shown_.x1 - shown_.x0);
}

double PlotView::YAt(int pixel) const {
  const QRect area = PlotArea();
  // The inverse of PixelY, so it uses the same height - 1, kept from being zero.
  return shown_.y1 -
         (pixel - area.top()) / std::max(1.0, area.height() - 1.0) * (shown_.y1 - shown_.y0);
}

void PlotView::DrawCrosshair(QPainter& painter, const QRect& area) {
  // Cleared first, so each early return leaves no stale text.
  crosshairText_.clear();
  if (!cursor_ || !area.contains(*cursor_) || !store_) return;
  const QPoint at = *cursor_;
  const double x = XAt(at.x());
  // Passing a tenth of the span as the step shows milliseconds once less than 10 s is in view.
  QStringList lines{XText(x, (shown_.x1 - shown_.x0) / 10),
                    QStringLiteral("y %1").arg(ValueText(YAt(at.y())))};
  for (const PlotSeries& series : store_->Series()) {
    if (!series.visible || series.points.Empty()) continue;
    // The point nearest the cursor's x.
    const std::size_t next = FirstPointFrom(series.points, axis_, x);
    std::size_t nearest = std::min(next, series.points.Size() - 1);
    // next equals Size() when no point lies at or after x, so that is tested before points[next]
    // is read. With points at 10 and 20, x = 14 takes 10, and a tie at 15 takes the later one.
    if (next > 0 && (next == series.points.Size() || x - PointX(series.points[next - 1], axis_) <
                                                         PointX(series.points[next], axis_) - x))
      nearest = next - 1;
    lines << QStringLiteral("%1: %2").arg(series.name, ValueText(series.points[nearest].value));
  }
  crosshairText_ = lines.join(QLatin1Char('\n'));
  painter.setPen(QPen(palette().color(QPalette::Dark), 1, Qt::DashLine));
  painter.drawLine(at.x(), area.top(), at.x(), area.bottom());
  painter.drawLine(area.left(), at.y(), area.right(), at.y());
  const QFontMetrics metrics(font());
  QRect box = metrics.boundingRect(QRect(0, 0, 400, 400), Qt::AlignLeft, crosshairText_)
                  .adjusted(-4, -3, 4, 3);
  box.moveTopLeft(at + QPoint(12, 12));
  // Near the right or bottom edge the box flips to the other side of the cursor.
  if (box.right() > area.right()) box.moveRight(at.x() - 12);
  if (box.bottom() > area.bottom()) box.moveBottom(at.y() - 12);
  painter.setPen(palette().color(QPalette::Mid));
  painter.setBrush(QColor(255, 255, 255, 230));
  painter.drawRect(box);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(box.adjusted(4, 3, -4, -3), Qt::AlignLeft, crosshairText_);
}

void PlotView::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  // One notch of 120 up gives 0.8, one down 1.25; part notches scale in between.
  const double factor = std::pow(0.8, steps);
  const QPoint at = event->position().toPoint();
  if (event->modifiers() & Qt::ControlModifier) {
    // Works from shown_, because low_ and high_ are not what is on screen under autoscale. The y
    // under the cursor stays: 0 to 100 about 25 becomes 5 to 85.
    const double y = YAt(at.y());
    const double low = y - (y - shown_.y0) * factor;
    const double high = y + (shown_.y1 - y) * factor;
    autoscale_ = false;
    SetLimits(low, high);
    emit LimitsChanged(low, high);
  } else {
    ZoomX(factor, XAt(at.x()));
  }
  event->accept();
}

void PlotView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragFrom_ = event->position().toPoint();
  // Each move is measured from the range at the press, so rounding does not build up along the
  // drag.
  dragRange_ = shown_;
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
  cursor_ = event->position().toPoint();
  if (dragFrom_ && (event->buttons() & Qt::LeftButton)) {
    const QRect area = PlotArea();
    const QPoint moved = *cursor_ - *dragFrom_;
    // A jitter of up to two pixels is still a click and does not stop the following.
    if (following_ && moved.manhattanLength() > 2) {
      heldX0_ = dragRange_.x0;
      heldX1_ = dragRange_.x1;
      // Cleared before the signal: the listener pauses and calls Hold, which would otherwise
      // overwrite the range just set.
      following_ = false;
      emit Panned();
    }
    if (!following_) {
      // Dragging right shows earlier data: 50 of 500 pixels over 10 s moves the range back by 1 s.
      const double dx = -moved.x() * (dragRange_.x1 - dragRange_.x0) / area.width();
      heldX0_ = dragRange_.x0 + dx;
      heldX1_ = dragRange_.x1 + dx;
      if (!autoscale_) {
        const double dy = moved.y() * (dragRange_.y1 - dragRange_.y0) / area.height();
        SetLimits(dragRange_.y0 + dy, dragRange_.y1 + dy);
        // Sends the stored limits, since SetLimits may have refused the new ones.
        emit LimitsChanged(low_, high_);
      }
    }
  }
  update();
}

void PlotView::mouseReleaseEvent(QMouseEvent*) {
  dragFrom_.reset();
}

void PlotView::mouseDoubleClickEvent(QMouseEvent*) {
  zoom_ = 1;
  if (!following_) FullXRange(heldX0_, heldX1_);
  update();
}

void PlotView::leaveEvent(QEvent*) {
  cursor_.reset();
  update();
}

}  // namespace ui
