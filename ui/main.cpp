// The program's entry: the command line (command_line.h), answered without a window where it
// asks a question or there is no screen (program_answers.h); else one application, one window
// that takes the command line's choices, and the event loop until the window closes.
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/window/command_line.h"
#include "ui/window/frm_main.h"
#include "ui/window/language.h"
#include "ui/window/pictures.h"
#include "ui/window/program_answers.h"

int main(int argc, char* argv[]) {
  const ui::CommandLine line = ui::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const std::optional<int> status = ui::AnswerWithoutWindow(line)) return *status;
  QCoreApplication::setApplicationName(QStringLiteral("serial-terminal"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TERMINAL_VERSION));
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.serialterminal.SerialTerminal"));
  application.setWindowIcon(ui::ProgramIcon());
  // The first window already speaks the user's language: the translator comes before it.
  ui::TFrmMainPlatform platform;
  const ui::LanguageTranslator language(
      ui::ChooseLanguage(ui::LanguageNamed(QString::fromStdString(line.language)),
                         ui::KeptLanguage(platform.SettingsFile), QLocale::system().uiLanguages()));
  platform.WindowLanguage = language.InEffect();
  ui::TFrmMain FrmMain(std::move(platform));
  FrmMain.show();
  FrmMain.UseStartSettings(line.start);
  return application.exec();
}
