// The built program run as a user runs it, with no screen: no DISPLAY, no WAYLAND_DISPLAY and
// no QT_QPA_PLATFORM. --help, --version and --list answer, a bad argument is told in one line
// with status 2, and the window's start says in one line that it needs a desktop session.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "platform/port_identity.h"
#include "platform/port_listing.h"
#include "ui/port/port_list_text.h"
#include "ui/window/command_line.h"
#include "ui/window/program_answers.h"

namespace {

struct Run {
  int status = -1;
  QByteArray out;
  QByteArray err;
};

// Seconds against a hang, not a measure of speed.
constexpr int kWithin = 20000;

Run RunProgram(const QStringList& arguments, const QString& configFolder = {}) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (!configFolder.isEmpty()) environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WINEQT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(name));
  process.setProcessEnvironment(environment);
  process.start(QDir(QCoreApplication::applicationDirPath()).filePath(TERMINAL_PROGRAM), arguments);
  Run run;
  if (!process.waitForFinished(kWithin)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  // Windows' console ends lines with CR LF; the texts compared here end them with LF.
  run.out.replace("\r\n", "\n");
  run.err.replace("\r\n", "\n");
  return run;
}

QByteArray Bytes(const std::string& text) {
  return QByteArray::fromStdString(text);
}

}  // namespace

class ProgramRunTest : public QObject {
  Q_OBJECT

 private slots:
  void answersWithoutAScreen_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("--help") << QStringList{"--help"} << Bytes(ui::HelpText());
    QTest::newRow("-h after a port") << QStringList{"ttyUSB0", "-h"} << Bytes(ui::HelpText());
    QTest::newRow("--help-all") << QStringList{"--help-all"} << Bytes(ui::ToolkitHelpText());
    QTest::newRow("--version") << QStringList{"--version"} << Bytes(ui::VersionText());
    QTest::newRow("-v") << QStringList{"-v"} << Bytes(ui::VersionText());
  }

  void answersWithoutAScreen() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    const Run run = RunProgram(arguments);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, QByteArray());
  }

  // The machine's ports with what the port box says of each.
  void listsThePortsWithoutAScreen() {
    const std::optional<std::string> expected =
        ui::PortListText(platform::DefaultPortListSource(), platform::DescribePort);
    QVERIFY(expected.has_value());
    const Run run = RunProgram({"--list"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, Bytes(*expected));
    QCOMPARE(run.err, QByteArray());
  }

  // The network ports the user added come after the machine's, with the names given them.
  void listsTheAddedNetworkPortsToo() {
#ifdef Q_OS_WIN
    QSKIP("the settings' folder on Windows is not moved by XDG_CONFIG_HOME");
#else
    QTemporaryDir config;
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("serial-terminal")));
    {
      QSettings settings(config.path() + QStringLiteral("/serial-terminal/settings.ini"),
                         QSettings::IniFormat);
      settings.setValue(QStringLiteral("network-ports/entries"),
                        QStringLiteral("rfc2217://lab-pi:7000 rack 3\ntcp://[::1]:4001"));
    }
    const std::optional<std::string> local =
        ui::PortListText(platform::DefaultPortListSource(), platform::DescribePort);
    QVERIFY(local.has_value());
    const Run run = RunProgram({"--list"}, config.path());
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.startsWith(Bytes(*local).split('\n').first()), run.out.constData());
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QVERIFY(lines.size() >= 2);
    QVERIFY2(lines[lines.size() - 2].startsWith("rfc2217://lab-pi:7000") &&
                 lines[lines.size() - 2].endsWith("rack 3"),
             lines[lines.size() - 2].constData());
    QCOMPARE(lines.last(), QByteArray("tcp://[::1]:4001"));
#endif
  }

  void refusesABadArgumentInOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("a bad rate")
        << QStringList{"ttyUSB0", "--baud", "fast"}
        << QByteArray(
               "serial-terminal: bad value 'fast' for --baud: the baud rate is a whole "
               "number from 1 to 2147483647\n");
    QTest::newRow("an unknown option before --help")
        << QStringList{"--speed", "9600", "--help"}
        << QByteArray(
               "serial-terminal: unknown option '--speed' (serial-terminal --help lists them)\n");
  }

  void refusesABadArgumentInOneLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    const Run run = RunProgram(arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, QByteArray());
  }

  // Instead of Qt's abort in its platform plugin. Windows always has its desktop.
  void needsADesktopSessionForTheWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList{};
    QTest::newRow("a port to open") << QStringList{"ttyUSB0", "-b", "115200", "--open"};
  }

  void needsADesktopSessionForTheWindow() {
#ifdef _WIN32
    QSKIP("Windows always has its desktop");
#endif
    QFETCH(QStringList, arguments);
    const Run run = RunProgram(arguments);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray(ui::kNoScreenMessage));
    QCOMPARE(run.out, QByteArray());
  }
};

QTEST_GUILESS_MAIN(ProgramRunTest)
#include "program_run_test.moc"
