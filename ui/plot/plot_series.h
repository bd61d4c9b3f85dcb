// The plot's series: up to 16, each a ring of points (the line's number, its first byte's read
// time, the value) kept for the plot's window (the last N seconds or the last N lines) and never
// beyond a hard cap of points, so its memory stays flat however long data flows. A series
// starts at the first line that names it (or fills its column) and keeps its colour's place.
//
// Threads: main thread only (or any one thread).
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/plot/plot_line_parser.h"

namespace ui {

struct PlotPoint {
  qint64 line = 0;  // the line's number among the received lines, from 1
  double time = 0;  // its first byte's read time, ms since the epoch (never going back)
  double value = 0;
};

// A ring of points in the order they came, which grows as it fills up to its capacity and then
// lets its oldest go.
class PlotRing {
 public:
  explicit PlotRing(std::size_t Capacity) : capacity_(Capacity) {}

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  std::size_t Capacity() const { return capacity_; }
  // The index-th oldest point.
  const PlotPoint& operator[](std::size_t index) const {
    std::size_t at = head_ + index;
    if (at >= buffer_.size()) at -= buffer_.size();
    return buffer_[at];
  }
  const PlotPoint& Front() const { return (*this)[0]; }
  const PlotPoint& Back() const { return (*this)[size_ - 1]; }
  void Push(const PlotPoint& point);
  void PopFront(std::size_t count = 1);
  void Clear() {
    head_ = 0;
    size_ = 0;
  }
  // The bytes its points take (what it has allocated).
  std::size_t HeldBytes() const { return buffer_.capacity() * sizeof(PlotPoint); }

 private:
  std::vector<PlotPoint> buffer_;  // grows by doubling up to capacity_, then is a ring
  std::size_t capacity_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

// How much the plot keeps: the last N seconds, or the points of the last N lines.
struct PlotWindowSpan {
  enum class Unit { Seconds, Lines };
  Unit unit = Unit::Seconds;
  double length = 10;
};

struct PlotSeries {
  std::string key;  // its name's bytes; a column's series: "\x1f" and the column's number
  QString name;     // as the legend shows it
  PlotRing points;
  bool visible = true;
  int colour = 0;  // the series' place among the first sixteen
};

class PlotSeriesStore {
 public:
  static constexpr int kMaxSeries = 16;
  // The most points a series keeps, whatever the window (a window of seconds at a high rate).
  static constexpr std::size_t kMaxPoints = 100'000;

  explicit PlotSeriesStore(std::size_t MaxPoints = kMaxPoints) : maxPoints_(MaxPoints) {}

  // The values of line number Line, read at Time (a time before the last is taken as the last:
  // a clock set back does not fold the curve). A name beyond the sixteenth series is let go.
  void Add(qint64 Line, double Time, const std::vector<PlotValue>& Values);
  void SetWindow(PlotWindowSpan Window);
  const PlotWindowSpan& Window() const { return window_; }
  void Clear();

  const std::vector<PlotSeries>& Series() const { return series_; }
  std::vector<PlotSeries>& Series() { return series_; }
  // Counts every change of the points: a frame is drawn only when it moved.
  quint64 Generation() const { return generation_; }
  // The newest line's number and time (0 before the first).
  qint64 LastLine() const { return lastLine_; }
  double LastTime() const { return lastTime_; }
  std::size_t HeldBytes() const;

 private:
  PlotSeries* SeriesFor(const PlotValue& value);
  void Prune();

  std::size_t maxPoints_;
  PlotWindowSpan window_;
  std::vector<PlotSeries> series_;
  quint64 generation_ = 0;
  qint64 lastLine_ = 0;
  double lastTime_ = 0;
};

}  // namespace ui
