// The points of a series in view reduced to the pixel columns they fall in: for each column that
// holds points, its first and last value (where the curve comes in and goes out) and the least
// and greatest (the stroke drawn down the column). However many points there are, a frame draws
// at most two strokes per column and series, in one pass over the points in view.
//
// Threads: any.
#pragma once

#include <cstddef>
#include <vector>

#include "ui/plot/plot_series.h"

namespace ui {

// What the x axis shows: the read time of the line's first byte, or the line's number.
enum class PlotAxis { Time, Line };

inline double PointX(const PlotPoint& point, PlotAxis axis) {
  return axis == PlotAxis::Time ? point.time : static_cast<double>(point.line);
}

struct PlotColumn {
  int column = 0;  // 0 is the view's left edge; -1 or Width and beyond lie outside
  double first = 0;
  double last = 0;
  double min = 0;
  double max = 0;
};

// The column of x in a view of Width columns over [X0, X1]: floor((x - X0) / (X1 - X0) * Width),
// X1 itself in the last column; far outside, held to a few columns beyond the edges.
int PlotColumnOf(double x, double X0, double X1, int Width);

// The index of the first point whose x is X or more (Ring.Size() when none); the points' x never
// goes back.
std::size_t FirstPointFrom(const PlotRing& Ring, PlotAxis Axis, double X);

// The columns of the points with x in [X0, X1], in order, and of the nearest point on each side
// outside it (so that the curve runs on to the edges); Columns is emptied first.
void ReducePlotColumns(const PlotRing& Ring, PlotAxis Axis, double X0, double X1, int Width,
                       std::vector<PlotColumn>& Columns);

}  // namespace ui
