// The plot's legend: an entry per series, in its colour, with its name and its last value; a
// click hides the series or shows it again. Brought up to date once per frame.
//
// Threads: main thread only.
#pragma once

#include <QGridLayout>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ui/plot/plot_series.h"

namespace ui {

class PlotLegend : public QWidget {
  Q_OBJECT

 public:
  // Toggled: the user hid (false) or showed the series of that index.
  PlotLegend(std::function<void(int Index, bool Visible)> Toggled, QWidget* Parent);

  // Entries for the store's series, their last values and whether they show.
  void ShowSeries(const PlotSeriesStore& Store);
  // The entry of the series at Index (tests click it).
  QToolButton* Entry(int Index) const;

 private:
  std::function<void(int, bool)> toggled_;
  QGridLayout layout_;
  std::vector<std::unique_ptr<QToolButton>> entries_;  // the legend's children
};

}  // namespace ui
