// The live plot of the numbers in received lines, as the 显示 menu's "绘图" offers it: a window
// of its own (plot_window.h) over the series (plot_series.h) that its feed (plot_feed.h) reads
// from each received line. Only while the window shows is the feed among the received chunks'
// consumers: a plot that is not shown costs nothing per byte. Whether it shows is kept, and it
// shows again once the terminal's window first shows.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QObject>
#include <QWidget>

#include "ui/kit/settings/settings_store.h"
#include "ui/kit/traffic.h"
#include "ui/plot/plot_feed.h"
#include "ui/plot/plot_series.h"
#include "ui/plot/plot_window.h"

namespace ui {

class Plot : public QObject {
  Q_OBJECT

 public:
  // Adds its item to Menu; Window is the terminal's window, over which the plot's stands.
  Plot(SettingsStore& Settings, QMenu& Menu, ReceivedConsumers& Received, QWidget& Window,
       PlotWindowCalls Calls);
  ~Plot() override;

  void Show();
  void Hide();
  bool Shown() const { return taking_; }
  PlotWindow& Window() { return window_; }
  PlotSeriesStore& Series() { return store_; }
  PlotFeed& Feed() { return feed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ReceivedConsumers& received_;
  QWidget& terminal_;
  QAction item_;
  PlotSeriesStore store_;
  PlotFeed feed_{store_};
  PlotWindow window_;
  bool taking_ = false;         // the feed is among the consumers
  bool terminalShown_ = false;  // the terminal's window has shown once
};

}  // namespace ui
