// Sent data in the receive area (the 显示 menu's 显示发送的数据): each send that the port took
// (the send area, an auto-send tick, a quick send, a file's piece) shows on a line of its own
// among what arrived, in the sent colour, stamped when timestamps are on. It is not received
// data: Rx does not count it and a raw capture leaves it out; a capture of what the area shows
// holds it. Threads: see frm_main.h.
#include "ui/window/frm_main.h"

namespace ui {
namespace {

const QString kShowSent = QStringLiteral("view/show-sent");

}  // namespace

void TFrmMain::BuildShowSentOption() {
  ShowSentAction.setText(QStringLiteral("显示发送的数据"));
  ShowSentAction.setObjectName(QStringLiteral("ShowSent"));
  ShowSentAction.setCheckable(true);
  ShowSentAction.setChecked(Settings.Value(kShowSent, false).toBool());
  Display.SetShowSent(ShowSentAction.isChecked());
  connect(&ShowSentAction, &QAction::toggled, this, [this](bool On) {
    Display.SetShowSent(On);
    Settings.SetValue(kShowSent, On);
    Settings.Sync();
  });
  Menus.View->addAction(&ShowSentAction);
}

}  // namespace ui
