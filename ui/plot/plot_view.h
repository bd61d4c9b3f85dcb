// The plot's drawing: the visible series of a store as curves over a grid with labelled axes,
// drawn with QPainter once per frame (never per line). Each frame reduces the points in view to
// the pixel columns they fall in (plot_columns.h) and draws each column's stroke and the line
// into it, so a frame is one pass over the points in view however many there are.
// The x range follows the newest point (the last N seconds or lines, or a zoomed part of it), or
// holds where it is (paused, or panned by the user). The y range is worked out from the points
// in view (autoscale) or fixed. The wheel zooms x about the cursor (with Ctrl: y), a drag pans,
// a double click shows the whole window again; a crosshair reads the values under the cursor.
//
// Threads: main thread only.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "ui/plot/plot_columns.h"
#include "ui/plot/plot_series.h"

namespace ui {

struct PlotRange {
  double x0 = 0;
  double x1 = 1;
  double y0 = 0;
  double y1 = 1;
};

class PlotView : public QWidget {
  Q_OBJECT

 public:
  explicit PlotView(QWidget* Parent = nullptr);

  // The series a series' colour index draws in.
  static QColor SeriesColour(int Index);

  // What is drawn: the live store, or the copy a pause holds. Not owned.
  void SetStore(const PlotSeriesStore* Store);
  void SetAxis(PlotAxis Axis);
  PlotAxis Axis() const { return axis_; }
  void SetAutoscale(bool On);
  bool Autoscale() const { return autoscale_; }
  // The fixed y range, used while autoscale is off.
  void SetLimits(double Low, double High);

  // The x range ends at the newest point, as wide as the store's window times the zoom.
  void Follow();
  // The x range stays as it was last drawn.
  void Hold();
  bool Following() const { return following_; }
  // Zooms x by Factor (below 1: in) about X; while following, the right edge stays.
  void ZoomX(double Factor, double X);

  // Repaints when the points moved or the view changed since the last frame.
  void Frame();

  // The range and the area (in the widget) of the last frame drawn.
  const PlotRange& ShownRange() const { return shown_; }
  QRect PlotArea() const;
  // What the crosshair reads now (empty while the cursor is not over the plot).
  const QString& CrosshairText() const { return crosshairText_; }

 signals:
  // The user dragged the view while it followed: it holds from now on.
  void Panned();
  // The user zoomed or dragged y: these are the fixed limits now.
  void LimitsChanged(double Low, double High);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The x range of the whole window of points, and the range to draw now.
  void FullXRange(double& x0, double& x1) const;
  void XRange(double& x0, double& x1) const;
  void YRange(double x0, double x1, int width, double& y0, double& y1);
  void DrawGrid(QPainter& painter, const QRect& area) const;
  void DrawSeries(QPainter& painter, const QRect& area, const PlotSeries& series,
                  const std::vector<PlotColumn>& columns) const;
  void DrawCrosshair(QPainter& painter, const QRect& area);
  QString XText(double x, double step) const;
  double XAt(int pixel) const;
  double YAt(int pixel) const;

  const PlotSeriesStore* store_ = nullptr;
  PlotAxis axis_ = PlotAxis::Time;
  bool autoscale_ = true;
  double low_ = -1;
  double high_ = 1;
  bool following_ = true;
  double zoom_ = 1;  // the part of the window shown while following
  double heldX0_ = 0;
  double heldX1_ = 1;
  PlotRange shown_;
  quint64 drawnGeneration_ = ~quint64{0};
  std::vector<std::vector<PlotColumn>> columns_;  // per series, kept for their storage
  std::optional<QPoint> cursor_;
  std::optional<QPoint> dragFrom_;
  PlotRange dragRange_;
  QString crosshairText_;
};

}  // namespace ui
