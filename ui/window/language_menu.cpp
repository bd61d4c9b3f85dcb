/*
 * Builds a submenu of two exclusive items and stores the picked language by name. A click runs
 * through QAction::triggered to Choose, which saves the choice and then announces it; the running
 * window's translator is left alone.
 */
#include "ui/window/language_menu.h"

namespace ui {
namespace {

// In both languages, outside the translation: whichever the window speaks, either reader finds
// them.
const char kTitle[] = "语言 / Language";
const char kChinese[] = "中文";
const char kTakesEffect[] =
    "下次启动程序时改用所选的语言。\n"
    "The window speaks the chosen language from the next start on.";

}  // namespace

QString LanguageMenu::Title() {
  return QString::fromUtf8(kTitle);
}

LanguageMenu::LanguageMenu(QMenu& Help, SettingsStore& Settings, Language InEffect,
                           std::function<void(const QString& Text)> Tell, QObject* parent)
    : QObject(parent),
      settings_(Settings),
      tell_(std::move(Tell)),
      menu_(Help.addMenu(Title())),
      chinese_(QString::fromUtf8(kChinese), this),
      english_(QStringLiteral("English"), this),
      group_(this),
      shown_(InEffect) {
  menu_->setObjectName(QStringLiteral("LanguageMenu"));
  chinese_.setObjectName(QStringLiteral("Language zh"));
  english_.setObjectName(QStringLiteral("Language en"));
  for (QAction* item : {&chinese_, &english_}) {
    item->setCheckable(true);
    group_.addAction(item);
    menu_->addAction(item);
  }
  // Checking from code emits toggled but not triggered, so this start-up mark never reaches
  // Choose.
  Item(InEffect).setChecked(true);
  connect(&chinese_, &QAction::triggered, this, [this] { Choose(Language::Chinese); });
  connect(&english_, &QAction::triggered, this, [this] { Choose(Language::English); });
}

void LanguageMenu::Choose(Language language) {
  // Clicking the checked item still triggers it. The comparison is with the last pick, not the
  // running language: English and then back to Chinese saves and tells twice.
  if (language == shown_) return;
  shown_ = language;
  settings_.SetValue(QLatin1String(kLanguageKey), LanguageName(language));
  settings_.Sync();
  // An empty tell_ is allowed: the choice is kept silently.
  if (tell_) tell_(QString::fromUtf8(kTakesEffect));
}

}  // namespace ui
