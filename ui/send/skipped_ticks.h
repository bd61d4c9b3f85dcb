// The auto-send ticks skipped since the port was opened (a tick is skipped while the line has
// not carried what earlier ones handed over), counted in the status strip; hidden while none
// was skipped. The label joins the strip at the first skipped tick: even hidden it would change
// the strip's height at start.
//
// Threads: main thread only.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QtGlobal>

namespace ui {

class SkippedTicks {
 public:
  explicit SkippedTicks(QStatusBar& Strip);

  void CountOne();
  void Reset();  // the port was opened: counted per open
  qint64 Count() const { return count_; }

 private:
  void Show();

  QStatusBar& strip_;
  QLabel label_;  // the strip's child once shown; detaches itself
  qint64 count_ = 0;
};

}  // namespace ui
