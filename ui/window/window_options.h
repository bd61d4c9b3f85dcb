// The window's own options kept between runs, and what the window says about the settings file:
// the 显示 menu's first item, "记住窗口位置和大小" (off at first, so the window starts centred at
// its stored size as it always has; on, the window's place is kept as it closes and taken at the
// next start), the message at start when the settings file could not be read, and the status
// strip's word when choices cannot be kept.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QString>
#include <functional>

#include "ui/kit/settings/settings_store.h"

namespace ui {

class WindowOptions {
 public:
  // Adds the item to `menu`. `warn` shows a warning box; a file that could not be read is told
  // there once the window is up.
  WindowOptions(QMainWindow& window, SettingsStore& settings, QMenu& menu,
                std::function<void(const QString& text)> warn);

  // Puts the window where it was kept, when the user asked for that; after the window has
  // taken its stored place.
  void RestorePlace();
  // Keeps the window's place (or forgets it when not asked for); as the window closes.
  void SavePlace();

 private:
  void ShowSettingsUnkept(const QString& reason);

  QMainWindow& window_;
  SettingsStore& settings_;
  QAction rememberPlace_;
  QLabel settingsUnkept_;  // the status bar's child once shown; detaches itself
};

}  // namespace ui
