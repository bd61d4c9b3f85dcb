#include "ui/window/window_options.h"

#include <QDir>
#include <QStatusBar>
#include <QTimer>
#include <utility>

#include "ui/kit/setting_binders.h"
#include "ui/kit/words.h"

namespace ui {
namespace {

const QString kRememberPlace = QStringLiteral("window/remember-place");
const QString kPlace = QStringLiteral("window/place");

}  // namespace

WindowOptions::WindowOptions(QMainWindow& window, SettingsStore& settings, QMenu& menu,
                             std::function<void(const QString& text)> warn)
    : window_(window), settings_(settings), rememberPlace_(&menu) {
  // Before anything is written: every choice's write goes through the store.
  settingsUnkept_.setObjectName(QStringLiteral("SettingsUnkeptLabel"));
  settings_.SetWriteFailedHandler([this](const QString& reason) { ShowSettingsUnkept(reason); });

  rememberPlace_.setObjectName(QStringLiteral("RememberPlaceAction"));
  rememberPlace_.setText(Words::tr("记住窗口位置和大小"));
  BindSwitch(rememberPlace_, settings_, kRememberPlace, false, [this](bool) { SavePlace(); });
  menu.addAction(&rememberPlace_);

  if (!settings_.DamagedFileMovedTo().isEmpty() || !settings_.DamagedFileMoveFailure().isEmpty()) {
    const QString where =
        settings_.DamagedFileMoveFailure().isEmpty()
            ? Words::tr(" 原文件已改名保存为：%1").arg(settings_.DamagedFileMovedTo())
            : Words::tr(" 原文件无法改名保存（%1），本次的设置不会保存，以免覆盖它。")
                  .arg(settings_.DamagedFileMoveFailure());
    // Told once the window is up, not in the middle of building it.
    QTimer::singleShot(0, &window_, [warn = std::move(warn), where] {
      warn(Words::tr("设置文件无法读取，本次使用默认设置。\n") + where);
    });
  }
}

void WindowOptions::RestorePlace() {
  if (rememberPlace_.isChecked()) window_.restoreGeometry(settings_.Value(kPlace).toByteArray());
}

void WindowOptions::SavePlace() {
  if (rememberPlace_.isChecked())
    settings_.SetValue(kPlace, window_.saveGeometry());
  else
    settings_.SetValue(kPlace, QByteArray());
  settings_.Sync();
}

void WindowOptions::ShowSettingsUnkept(const QString& reason) {
  // In the status strip, where it stays: a box for each choice would be too much.
  settingsUnkept_.setText(Words::tr("设置无法保存：%1").arg(reason));
  settingsUnkept_.setToolTip(Words::tr("设置文件 %1 无法写入，本次所作的选择在下次启动时不会保留。")
                                 .arg(QDir::toNativeSeparators(settings_.File())));
  QStatusBar* strip = window_.statusBar();
  if (settingsUnkept_.parent() != strip) strip->addWidget(&settingsUnkept_);
  settingsUnkept_.show();
}

}  // namespace ui
