/*
 * Sorts parsed values into series, each a bounded ring of points. Add finds or, below the series
 * limit, starts the series of a finite value, pushes its point, then drops whatever has left the
 * window, which is measured from the newest line and time of the whole store. Add, SetWindow and
 * Clear raise the generation, by which a reader notices a change.
 */
#include "ui/plot/plot_series.h"
#include "ui/kit/words.h"

#include <algorithm>
#include <cmath>

namespace ui {

void PlotRing::Push(const PlotPoint& point) {
  if (capacity_ == 0) return;
  if (size_ == capacity_) PopFront();
  if (size_ == buffer_.size()) {
    // Full below its capacity: a larger buffer, the points in order from its start.
    std::vector<PlotPoint> larger;
    // With a capacity of 100 the buffer asks for 64 slots, then for 100 rather than 128.
    larger.reserve(std::min(capacity_, std::max<std::size_t>(64, buffer_.size() * 2)));
    for (std::size_t i = 0; i < size_; ++i)
      larger.push_back((*this)[i]);
    larger.resize(larger.capacity());
    buffer_ = std::move(larger);
    head_ = 0;
  }
  std::size_t at = head_ + size_;
  if (at >= buffer_.size()) at -= buffer_.size();
  buffer_[at] = point;
  ++size_;
}

void PlotRing::PopFront(std::size_t count) {
  count = std::min(count, size_);
  head_ += count;
  if (head_ >= buffer_.size() && !buffer_.empty()) head_ -= buffer_.size();
  size_ -= count;
  if (size_ == 0) head_ = 0;
}

// The pointer holds only until the next new series, which may move the vector's elements. The
// prefix on a column's key keeps column 2 apart from a series named "2".
PlotSeries* PlotSeriesStore::SeriesFor(const PlotValue& value) {
  std::string key;
  if (value.name.empty())
    key = "\x1f" + std::to_string(value.column);
  else
    key.assign(value.name);
  for (PlotSeries& series : series_)
    if (series.key == key) return &series;
  if (static_cast<int>(series_.size()) >= kMaxSeries) return nullptr;
  const QString name =
      value.name.empty()
          ? Words::tr("列%1").arg(value.column)
          : QString::fromUtf8(value.name.data(), static_cast<qsizetype>(value.name.size()));
  series_.push_back(PlotSeries{std::move(key), name, PlotRing(maxPoints_), true,
                               static_cast<int>(series_.size())});
  return &series_.back();
}

void PlotSeriesStore::Add(qint64 line, double time, const std::vector<PlotValue>& values) {
  if (values.empty()) return;
  time = std::max(time, lastTime_);
  lastLine_ = line;
  lastTime_ = time;
  for (const PlotValue& value : values) {
    if (!std::isfinite(value.value)) continue;  // "1e999": no place to draw it
    if (PlotSeries* series = SeriesFor(value)) series->points.Push({line, time, value.value});
  }
  Prune();
  ++generation_;
}

void PlotSeriesStore::SetWindow(PlotWindowSpan window) {
  window_ = window;
  Prune();
  ++generation_;
}

void PlotSeriesStore::Clear() {
  series_.clear();
  lastLine_ = 0;
  lastTime_ = 0;
  ++generation_;
}

void PlotSeriesStore::Prune() {
  // A series that gets no more values is emptied too, but keeps its place and colour.
  for (PlotSeries& series : series_) {
    PlotRing& points = series.points;
    if (window_.unit == PlotWindowSpan::Unit::Seconds) {
      const double oldest = lastTime_ - window_.length * 1000.0;
      while (!points.Empty() && points.Front().time < oldest)
        points.PopFront();
    } else {
      const double oldest = static_cast<double>(lastLine_) - window_.length;
      while (!points.Empty() && static_cast<double>(points.Front().line) <= oldest)
        points.PopFront();
    }
  }
}

std::size_t PlotSeriesStore::HeldBytes() const {
  std::size_t bytes = 0;
  for (const PlotSeries& series : series_)
    bytes += series.points.HeldBytes();
  return bytes;
}

}  // namespace ui
