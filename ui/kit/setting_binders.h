// Menu items bound to a kept setting: each starts as the settings store holds it and keeps the
// user's every change at once. A checkable item holds a switch; a group of checkable items holds
// one of several choices, kept by the choice's name.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QString>
#include <functional>
#include <vector>

#include "ui/kit/settings/settings_store.h"

namespace ui {

// Makes `action` checkable, checked as kept under `key` (or `byDefault`), and keeps each toggle.
// `changed` runs after the setting was kept; it does not run for the start value.
void BindSwitch(QAction& action, SettingsStore& settings, const QString& key, bool byDefault,
                std::function<void(bool)> changed = {});

// One item of a choice: its caption, its object name, and the name it is kept under.
struct Choice {
  QString caption;
  QString objectName;
  QString keptName;
  bool offered = true;  // shown greyed when this build cannot give it
};

// Checkable, mutually exclusive items added to a menu; the one kept under `key` starts checked
// (the first when the kept name is unknown or not offered). The user's pick is kept and handed
// to `chose` by its index.
class ChoiceItems {
 public:
  ChoiceItems(QMenu& menu, SettingsStore& settings, QString key, std::vector<Choice> choices,
              std::function<void(int)> chose);

  // The index of the checked item.
  int Chosen() const { return chosen_; }
  // Checks the item at `index` and keeps it, as the user's pick would, without `chose`.
  void Choose(int index);
  // Checks the item at `index` for this run only, without `chose`: the kept choice stays for
  // the next run (until the user picks one).
  void ChooseForRun(int index);
  QAction* Item(int index) const { return items_[static_cast<std::size_t>(index)]; }

 private:
  void Keep(int index);

  SettingsStore& settings_;
  QString key_;
  std::vector<Choice> choices_;
  std::vector<QAction*> items_;  // the menu's own
  QActionGroup* group_;          // the menu's own
  int chosen_ = 0;
};

}  // namespace ui
