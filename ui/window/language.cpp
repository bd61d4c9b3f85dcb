/*
 * Turns languages into stored names and back, picks one by precedence, and installs the English
 * translation when that is wanted. A choice that is absent or unreadable becomes nullopt, which
 * lets ChooseLanguage fall through to its next source.
 */
#include "ui/window/language.h"

#include <QCoreApplication>
#include <QSettings>

namespace ui {

QString LanguageName(Language language) {
  return language == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}

std::optional<Language> LanguageNamed(const QString& name) {
  if (name == QLatin1String("zh")) return Language::Chinese;
  if (name == QLatin1String("en")) return Language::English;
  return std::nullopt;
}

// Only the first entry counts: {"en-US", "zh-CN"} gives English.
Language SystemLanguage(const QStringList& uiLanguages) {
  if (uiLanguages.isEmpty()) return Language::English;
  const QString first = uiLanguages.first().toLower();
  // "zh-CN" arrives here as "zh-cn"; requiring the separator keeps out longer codes that merely
  // begin with zh.
  return first == QLatin1String("zh") || first.startsWith(QLatin1String("zh-")) ||
                 first.startsWith(QLatin1String("zh_"))
             ? Language::Chinese
             : Language::English;
}

Language ChooseLanguage(std::optional<Language> commandLine, std::optional<Language> kept,
                        const QStringList& uiLanguages) {
  if (commandLine) return *commandLine;
  if (kept) return *kept;
  return SystemLanguage(uiLanguages);
}

std::optional<Language> KeptLanguage(const QString& settingsFile) {
  const QSettings settings(settingsFile, QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return std::nullopt;
  // An absent key reads as an empty string, which LanguageNamed turns into nullopt.
  return LanguageNamed(settings.value(QLatin1String(kLanguageKey)).toString());
}

LanguageTranslator::LanguageTranslator(Language language) : inEffect_(language) {
  if (language == Language::Chinese) return;  // the texts' own language
  // Built in: a missing translation is a build fault, and the texts stay Chinese then.
  if (translator_.load(QStringLiteral(":/translations/serial-terminal_en.qm")))
    installed_ = QCoreApplication::installTranslator(&translator_);
  // Reached for English only, so InEffect() reports the language really shown.
  if (!installed_) inEffect_ = Language::Chinese;
}

LanguageTranslator::~LanguageTranslator() {
  if (installed_) QCoreApplication::removeTranslator(&translator_);
}

}  // namespace ui
