// The program's entry: one application, one window, the event loop until the window closes.
// Besides Qt's own options the program takes only --help and --version, which print and exit
// without a screen.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <optional>
#include <string_view>

#include "ui/window/frm_main.h"
#include "ui/window/language.h"
#include "ui/window/pictures.h"

namespace {

// --help and --version must answer on a machine without a screen, where a QApplication cannot
// start: they are spotted before one exists. --help-all, which lists Qt's window options too, is
// left to the window's application.
bool AsksForInformation(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    for (std::string_view option : {"-h", "--help", "-v", "--version"})
      if (argument == option) return true;
  }
  return false;
}

void DescribeProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("serial-terminal"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TERMINAL_VERSION));
}

void DescribeOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QStringLiteral("A serial-port terminal: send and receive bytes over a serial port."));
  parser.addHelpOption();
  parser.addVersionOption();
}

// Without a window's application Qt's window options (-platform and the like) are unknown
// words; they must not keep the answer from being printed.
[[noreturn]] void AnswerForInformation(const QCoreApplication& application) {
  QCommandLineParser parser;
  DescribeOptions(parser);
  parser.parse(application.arguments());
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  parser.showHelp();
}

// Stops with a message on an option that is neither Qt's nor ours.
void ParseCommandLine(const QCoreApplication& application) {
  QCommandLineParser parser;
  DescribeOptions(parser);
  parser.process(application);
}

}  // namespace

int main(int argc, char* argv[]) {
  DescribeProgram();
  if (AsksForInformation(argc, argv)) {
    QCoreApplication application(argc, argv);
    AnswerForInformation(application);
  }
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.serialterminal.SerialTerminal"));
  ParseCommandLine(application);
  application.setWindowIcon(ui::ProgramIcon());
  // The first window already speaks the user's language: the translator comes before it.
  ui::TFrmMainPlatform platform;
  const ui::LanguageTranslator language(ui::ChooseLanguage(
      std::nullopt, ui::KeptLanguage(platform.SettingsFile), QLocale::system().uiLanguages()));
  platform.WindowLanguage = language.InEffect();
  ui::TFrmMain FrmMain(std::move(platform));
  FrmMain.show();
  return application.exec();
}
