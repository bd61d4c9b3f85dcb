#include "ui/kit/setting_binders.h"

#include <utility>

namespace ui {

void BindSwitch(QAction& action, SettingsStore& settings, const QString& key, bool byDefault,
                std::function<void(bool)> changed) {
  action.setCheckable(true);
  action.setChecked(settings.Value(key, byDefault).toBool());
  QObject::connect(&action, &QAction::toggled, &action,
                   [&settings, key, changed = std::move(changed)](bool on) {
                     settings.SetValue(key, on);
                     settings.Sync();
                     if (changed) changed(on);
                   });
}

ChoiceItems::ChoiceItems(QMenu& menu, SettingsStore& settings, QString key,
                         std::vector<Choice> choices, std::function<void(int)> chose)
    : settings_(settings),
      key_(std::move(key)),
      choices_(std::move(choices)),
      group_(new QActionGroup(&menu)) {
  group_->setExclusive(true);
  const QString kept = settings_.Value(key_).toString();
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    const Choice& choice = choices_[i];
    if (choice.keptName == kept && choice.offered) chosen_ = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    const int index = static_cast<int>(i);
    QAction* item = menu.addAction(choices_[i].caption);
    item->setObjectName(choices_[i].objectName);
    item->setCheckable(true);
    item->setEnabled(choices_[i].offered);
    item->setChecked(index == chosen_);
    group_->addAction(item);
    items_.push_back(item);
    QObject::connect(item, &QAction::triggered, item, [this, index, chose] {
      Keep(index);
      if (chose) chose(index);
    });
  }
}

void ChoiceItems::Choose(int index) {
  Item(index)->setChecked(true);
  Keep(index);
}

void ChoiceItems::ChooseForRun(int index) {
  Item(index)->setChecked(true);
  chosen_ = index;
}

void ChoiceItems::Keep(int index) {
  chosen_ = index;
  settings_.SetValue(key_, choices_[static_cast<std::size_t>(index)].keptName);
  settings_.Sync();
}

}  // namespace ui
