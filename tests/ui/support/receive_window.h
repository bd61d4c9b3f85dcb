// A window whose port is a pseudo-terminal the test plays the device on, opened and ready to
// receive; for the receive and save tests.
#pragma once

#include <QByteArray>
#include <memory>
#include <string_view>

#include "tests/support/pty_pair.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/window/frm_main.h"

namespace ui_test {

class ReceivingWindow {
 public:
  // Platform: the window's seams, its port list always the test's own. Throws
  // std::runtime_error when the port does not open.
  explicit ReceivingWindow(ui::TFrmMainPlatform platform = {});
  ~ReceivingWindow();

  ui::TFrmMain& operator*() { return *window_; }
  ui::TFrmMain* operator->() { return window_.get(); }
  test_support::PtyPair& Device() { return device_; }

  // A chunk straight to the handler, as Comm1 hands one over.
  void Receive(const QByteArray& chunk);

 private:
  ScratchFolder ports_;
  test_support::PtyPair device_;
  std::unique_ptr<ui::TFrmMain> window_;
};

// A chunk read at `ReadTime` (ms since the epoch), handed over as the receive worker hands one:
// a data notice posted to Comm1's notification window, delivered at once.
void DeliverRead(ui::TFrmMain& window, std::string_view bytes, qint64 ReadTime);

// "Rx:n" once the window has shown it (counters follow once per frame).
bool ShowsRx(ui::TFrmMain& window, qint64 count, int withinMs = 10000);

}  // namespace ui_test
