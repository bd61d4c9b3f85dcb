// When "Rx:" shows a new count. The counters change too fast to read anyway; ten redraws a second
// are enough. While the receive area shows frames, "Rx:" is redrawn with one of them once 100 ms
// have passed (a redraw of its own would cost the display a paint and a flush of their own);
// without frames (display stopped, a clean due) a timer redraws it a frame later than that.
//
// Threads: main thread only.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "ui/receive/receive_area/receive_log_view.h"

namespace ui {

class RxRedraw {
 public:
  static constexpr int kRefreshMs = 100;
  static constexpr int kWithoutFrameMs = kRefreshMs + TReceiveLogView::kFlowFrameMs;

  RxRedraw(TReceiveLogView& Area, std::function<void()> Redraw);

  // A count came in. Inline: called for every received chunk.
  void Counted() {
    if (!pending_) Start();
  }

 private:
  void Start();
  void RedrawNow();

  std::function<void()> redraw_;
  QTimer timer_;
  bool pending_ = false;
  QElapsedTimer shown_;  // since "Rx:" last showed a count that came in
};

}  // namespace ui
