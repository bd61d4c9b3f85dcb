// The plot's own window (a top-level window beside the terminal's, which keeps its stored size):
// the controls (pause and resume, clear, the x axis, the window of seconds or lines, autoscale or
// fixed limits, the line format and its expression, the exports), the drawing and the legend.
// While it shows, a frame timer draws a frame when points came, at most 40 times a second; a
// pause draws a copy of the points as they were while the live series go on taking lines. Its
// choices and its place are kept between runs.
//
// Threads: main thread only.
#pragma once

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/kit/settings/settings_store.h"
#include "ui/plot/plot_export.h"
#include "ui/plot/plot_feed.h"
#include "ui/plot/plot_legend.h"
#include "ui/plot/plot_series.h"
#include "ui/plot/plot_view.h"

namespace ui {

// What the plot's window asks of the terminal's.
struct PlotWindowCalls {
  PlotFileDialog SaveDialog = SystemPlotFileDialog;
  std::function<void(const QString& Text)> Warn;  // the window's warning box
};

class PlotWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFrameMs = 25;

  PlotWindow(SettingsStore& Settings, PlotSeriesStore& Live, PlotFeed& Feed, PlotWindowCalls Calls,
             QWidget* Parent);

  PlotView& View() { return view_; }
  PlotLegend& Legend() { return legend_; }
  bool Paused() const { return frozen_ != nullptr; }
  void SetPaused(bool Paused);
  // The store drawn now: the live one, or the pause's copy.
  const PlotSeriesStore& Shown() const { return frozen_ ? *frozen_ : live_; }
  // Draws the frame now if it is due (the frame timer's work).
  void DrawFrame();
  void ExportCsv();
  void ExportPng();
  // Keeps the window's place.
  void KeepPlace();
  void RestorePlace();

 signals:
  void Closed();  // by the user

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void RestoreChoices();
  void ApplyWindowSpan();
  void ApplyFormat();
  void ApplyLimits();
  void KeepChoices();
  void SetVisible(int Index, bool Visible);
  void Clear();

  SettingsStore& settings_;
  PlotSeriesStore& live_;
  PlotFeed& feed_;
  PlotWindowCalls calls_;
  std::unique_ptr<PlotSeriesStore> frozen_;  // while paused
  // Two rows of controls over the drawing; each layout holds widgets only.
  QVBoxLayout column_{this};
  QWidget firstRow_;
  QHBoxLayout firstRowLayout_{&firstRow_};
  QWidget secondRow_;
  QHBoxLayout secondRowLayout_{&secondRow_};
  QLabel axisLabel_;
  QLabel windowLabel_;
  QLabel lowLabel_;
  QLabel highLabel_;
  QLabel formatLabel_;
  QPushButton pause_;
  QPushButton clear_;
  QComboBox axis_;
  QDoubleSpinBox windowLength_;
  QComboBox windowUnit_;
  QCheckBox autoscale_;
  QDoubleSpinBox low_;
  QDoubleSpinBox high_;
  QComboBox format_;
  QLineEdit expression_;
  QPushButton exportCsv_;
  QPushButton exportPng_;
  QWidget drawing_;  // the view and the legend: what the PNG shows
  QVBoxLayout drawingLayout_{&drawing_};
  PlotView view_;
  PlotLegend legend_;
  QTimer frames_;
  QTimer keepPlace_;                        // the place is kept once the window stops moving
  quint64 legendGeneration_ = ~quint64{0};  // of the points the legend shows
};

}  // namespace ui
