// Pinning the window above the others. The button's glyph shows the state; the button itself
// never stays down.
#include "platform/stay_on_top.h"
#include "ui/window/frm_main.h"

namespace ui {

void TFrmMain::SpeedButton1Click() {
  QPixmap bitmap;
  if (!StayOnTop) {
    SetStaysOnTop(true);
    if (ImageList1.GetBitmap(1, bitmap)) SpeedButton1.setIcon(bitmap);
  } else {
    SetStaysOnTop(false);
    if (ImageList1.GetBitmap(0, bitmap)) SpeedButton1.setIcon(bitmap);
  }
  StayOnTop = !StayOnTop;
  SpeedButton1.setDown(false);
}

void TFrmMain::SetStaysOnTop(bool On) {
  // Where the system can pin the window in place (Windows), it does, without a flicker.
  if (platform::KeepAboveOthers(SystemWindow(), On)) return;
  // Changing a window's flags hides it and forgets where it was; put it back where it stood.
  const bool shown = isVisible();
  const QRect bounds = geometry();
  setWindowFlag(Qt::WindowStaysOnTopHint, On);
  setGeometry(bounds);
  if (shown) {
    show();
    raise();
    activateWindow();
  }
}

}  // namespace ui
