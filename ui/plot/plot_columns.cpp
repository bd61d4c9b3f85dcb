#include "ui/plot/plot_columns.h"

#include <algorithm>
#include <cmath>

namespace ui {

int PlotColumnOf(double x, double x0, double x1, int width) {
  if (x == x1) return width - 1;
  const double column = std::floor((x - x0) / (x1 - x0) * width);
  // A neighbour far outside only sets the slope of the line to the edge: a few widths will do.
  const double reach = 4.0 * width + 4.0;
  return static_cast<int>(std::clamp(column, -reach, reach));
}

std::size_t FirstPointFrom(const PlotRing& ring, PlotAxis axis, double x) {
  std::size_t low = 0;
  std::size_t high = ring.Size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (PointX(ring[middle], axis) < x)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

void ReducePlotColumns(const PlotRing& ring, PlotAxis axis, double x0, double x1, int width,
                       std::vector<PlotColumn>& columns) {
  columns.clear();
  if (ring.Empty() || width <= 0 || !(x1 > x0)) return;
  std::size_t begin = FirstPointFrom(ring, axis, x0);
  if (begin > 0) --begin;  // the one before the left edge
  bool pastRight = false;
  for (std::size_t i = begin; i < ring.Size() && !pastRight; ++i) {
    const PlotPoint& point = ring[i];
    const double x = PointX(point, axis);
    pastRight = x > x1;  // the one after the right edge is the last taken
    const int column = PlotColumnOf(x, x0, x1, width);
    if (!columns.empty() && columns.back().column == column) {
      PlotColumn& last = columns.back();
      last.last = point.value;
      last.min = std::min(last.min, point.value);
      last.max = std::max(last.max, point.value);
    } else {
      columns.push_back({column, point.value, point.value, point.value, point.value});
    }
  }
}

}  // namespace ui
