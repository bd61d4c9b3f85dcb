// 帮助 → "语言 / Language" → 中文 / English: the user's choice of the window's language, kept in
// the settings (window/language). Every text is made as the window is built, so a new choice
// takes effect the next time the program starts; a box says so at once, in both languages. The
// submenu and its items are in both languages by design: either reader finds them.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QObject>
#include <functional>

#include "ui/kit/settings/settings_store.h"
#include "ui/window/language.h"

namespace ui {

class LanguageMenu : public QObject {
 public:
  // `inEffect` is the language the window speaks in this run; `tell` shows the box.
  LanguageMenu(QMenu& Help, SettingsStore& Settings, Language InEffect,
               std::function<void(const QString& Text)> Tell, QObject* parent = nullptr);

  QAction& Item(Language language) { return language == Language::Chinese ? chinese_ : english_; }
  // The submenu's title, also the box's caption.
  static QString Title();

 private:
  void Choose(Language language);

  SettingsStore& settings_;
  std::function<void(const QString&)> tell_;
  QMenu* menu_;  // the 帮助 menu's own
  QAction chinese_;
  QAction english_;
  QActionGroup group_;
  Language shown_;  // the checked item's
};

}  // namespace ui
