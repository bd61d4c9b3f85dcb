// Which language the window speaks, and the translator that makes it speak it. Chinese is the
// texts' own language; English comes from the translation built into the program. With no
// choice made the window follows the system's language: Chinese on a Chinese system, English
// everywhere else. A choice kept in the settings overrides that, and `--lang` overrides both for
// one run.
//
// Threads: main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <optional>

class QCoreApplication;

namespace ui {

enum class Language { Chinese, English };

// "zh" and "en", as the settings and the command line name them.
QString LanguageName(Language language);
std::optional<Language> LanguageNamed(const QString& name);

// The system's language as its first user-interface language says (QLocale::uiLanguages(),
// such as "zh-CN" or "en-US").
Language SystemLanguage(const QStringList& uiLanguages);

// The command line's choice, else the kept one, else the system's.
Language ChooseLanguage(std::optional<Language> commandLine, std::optional<Language> kept,
                        const QStringList& uiLanguages);

// The choice kept in the settings file (the key LanguageMenu writes), read without touching the
// file: the window's settings store reads it properly later.
std::optional<Language> KeptLanguage(const QString& settingsFile);
inline const char kLanguageKey[] = "window/language";

// Holds the translator for a language and installs it into the application while it lives.
class LanguageTranslator {
 public:
  explicit LanguageTranslator(Language language);
  ~LanguageTranslator();
  LanguageTranslator(const LanguageTranslator&) = delete;
  LanguageTranslator& operator=(const LanguageTranslator&) = delete;

  Language InEffect() const { return inEffect_; }

 private:
  QTranslator translator_;
  bool installed_ = false;
  Language inEffect_;
};

}  // namespace ui
