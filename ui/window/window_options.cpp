// The options the program adds to the stored window, kept between runs: the 显示 menu's
// "记住窗口位置和大小" (off at first, so the window starts centred at its stored size as it
// always has), the message when the settings file could not be read, and the status strip's
// word when choices cannot be kept. Threads: see frm_main.h.
#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include "ui/window/frm_main.h"

namespace ui {
namespace {

const QString kRememberPlace = QStringLiteral("window/remember-place");
const QString kPlace = QStringLiteral("window/place");

}  // namespace

void TFrmMain::BuildOptions() {
  // Before anything is written: every choice's write goes through the store.
  SettingsUnkeptLabel.setObjectName(QStringLiteral("SettingsUnkeptLabel"));
  Settings.SetWriteFailedHandler([this](const QString& Reason) { ShowSettingsUnkept(Reason); });
  RememberPlaceAction.setObjectName(QStringLiteral("RememberPlaceAction"));
  RememberPlaceAction.setText(QStringLiteral("记住窗口位置和大小"));
  RememberPlaceAction.setCheckable(true);
  RememberPlaceAction.setChecked(Settings.Value(kRememberPlace, false).toBool());
  connect(&RememberPlaceAction, &QAction::toggled, this, [this](bool On) {
    Settings.SetValue(kRememberPlace, On);
    SavePlace();
  });
  Menus.View->addAction(&RememberPlaceAction);
  BuildTimestampOptions();
  BuildLineMenu();
  BuildCaptureMenu();

  if (RememberPlaceAction.isChecked()) restoreGeometry(Settings.Value(kPlace).toByteArray());
  if (!Settings.DamagedFileMovedTo().isEmpty() || !Settings.DamagedFileMoveFailure().isEmpty()) {
    const QString where =
        Settings.DamagedFileMoveFailure().isEmpty()
            ? QStringLiteral(" 原文件已改名保存为：%1").arg(Settings.DamagedFileMovedTo())
            : QStringLiteral(" 原文件无法改名保存（%1），本次的设置不会保存，以免覆盖它。")
                  .arg(Settings.DamagedFileMoveFailure());
    // Told once the window is up, not in the middle of building it.
    QTimer::singleShot(0, this, [this, where] {
      MessageBox(QStringLiteral("设置文件无法读取，本次使用默认设置。\n") + where,
                 QStringLiteral("警告"), QMessageBox::Warning);
    });
  }
}

void TFrmMain::ShowSettingsUnkept(const QString& Reason) {
  // In the status strip, where it stays: a box for each choice would be too much.
  SettingsUnkeptLabel.setText(QStringLiteral("设置无法保存：%1").arg(Reason));
  SettingsUnkeptLabel.setToolTip(
      QStringLiteral("设置文件 %1 无法写入，本次所作的选择在下次启动时不会保留。")
          .arg(QDir::toNativeSeparators(Settings.File())));
  if (SettingsUnkeptLabel.parent() != statusBar()) statusBar()->addWidget(&SettingsUnkeptLabel);
  SettingsUnkeptLabel.show();
}

void TFrmMain::SavePlace() {
  if (RememberPlaceAction.isChecked())
    Settings.SetValue(kPlace, saveGeometry());
  else
    Settings.SetValue(kPlace, QByteArray());
  Settings.Sync();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  SendOptionsFeature.KeepHistory();
  SavePlace();
  QMainWindow::closeEvent(event);
}

}  // namespace ui
