// The status strip's word that new data came in below a view the user holds (a match shown, a
// selection, scrolled up): "↓ 有新数据（按 End 回到末尾）", shown while the receive area says so.
// The label joins the strip when first shown, so that at start it takes no room.
//
// Threads: main thread only.
#pragma once

#include <QLabel>
#include <QStatusBar>

#include "ui/receive/receive_area/receive_log_view.h"

namespace ui {

class DataBelowNotice {
 public:
  DataBelowNotice(TReceiveLogView& Area, QStatusBar& Strip);

 private:
  void Show(bool Below);

  QStatusBar& strip_;
  QLabel label_;  // the strip's child once shown; goes first and detaches itself
};

}  // namespace ui
