// The options the program adds to the stored window, kept between runs: the 显示 menu's
// "记住窗口位置和大小" (off at first, so the window starts centred at its stored size as it
// always has), and the message when the settings file could not be read. Threads: see
// frm_main.h.
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

#include "ui/frm_main.h"

namespace ui {
namespace {

const QString kRememberPlace = QStringLiteral("window/remember-place");
const QString kPlace = QStringLiteral("window/place");

}  // namespace

void TFrmMain::BuildOptions() {
  ViewMenu = new QMenu(QStringLiteral("显示"), menuBar());
  ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
  menuBar()->insertMenu(HelpMenu->menuAction(), ViewMenu);

  RememberPlaceAction.setObjectName(QStringLiteral("RememberPlaceAction"));
  RememberPlaceAction.setText(QStringLiteral("记住窗口位置和大小"));
  RememberPlaceAction.setCheckable(true);
  RememberPlaceAction.setChecked(Settings.Value(kRememberPlace, false).toBool());
  connect(&RememberPlaceAction, &QAction::toggled, this, [this](bool On) {
    Settings.SetValue(kRememberPlace, On);
    SavePlace();
  });
  ViewMenu->addAction(&RememberPlaceAction);
  BuildTimestampOptions();
  BuildSendMenu();
  BuildLineMenu();
  BuildCaptureMenu();

  if (RememberPlaceAction.isChecked()) restoreGeometry(Settings.Value(kPlace).toByteArray());
  if (!Settings.DamagedFileMovedTo().isEmpty()) {
    // Told once the window is up, not in the middle of building it.
    QTimer::singleShot(0, this, [this] {
      MessageBox(QStringLiteral("设置文件无法读取，本次使用默认设置。\n 原文件已改名保存为：%1")
                     .arg(Settings.DamagedFileMovedTo()),
                 QStringLiteral("警告"), QMessageBox::Warning);
    });
  }
}

void TFrmMain::SavePlace() {
  if (RememberPlaceAction.isChecked())
    Settings.SetValue(kPlace, saveGeometry());
  else
    Settings.SetValue(kPlace, QByteArray());
  Settings.Sync();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  KeepSentHistory();
  SavePlace();
  QMainWindow::closeEvent(event);
}

}  // namespace ui
