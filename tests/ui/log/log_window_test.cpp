// The log in the window, against a pseudo-terminal device: kept to start with the port, it
// begins a file as the port opens, holds what the device sent and what the window sent as
// stamped lines, shows its file in the status strip and ends it as the port closes; its
// settings are set in 日志设置… and kept across a restart; 打开日志文件夹 shows the folder.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/receive_window.h"
#include "tests/ui/support/scratch_folder.h"

namespace {

// A standing clock makes the file names foreseeable: %Y%m%d_%H%M%S gives 20250102_030405 at each
// opening. The stamps inside the log are matched by their shape only, not against this time.
const QDateTime kOpenedAt(QDate(2025, 1, 2), QTime(3, 4, 5));

// A missing label and a hidden one both read as an empty string, so an empty result means only
// that no log status is on show.
QString LogStatus(ui::TFrmMain& window) {
  const auto* label = window.findChild<QLabel*>(QStringLiteral("LogLabel"));
  return label && label->isVisible() ? label->text() : QString();
}

}  // namespace

class LogWindowTest : public QObject {
  Q_OBJECT

 private:
  // Lives as long as the test object, so the settings file in it would pass from one test to the
  // next; init() removes it.
  ui_test::ScratchFolder scratch_;
  QString SettingsFile() const { return scratch_.Path() + QStringLiteral("/settings.ini"); }
  // The callback keeps the pointer itself, so the list must outlive the window built from this
  // platform. With null the folder is dropped and the call still reports success.
  ui::TFrmMainPlatform Platform(QStringList* shown = nullptr) const {
    ui::TFrmMainPlatform platform;
    platform.SettingsFile = SettingsFile();
    platform.SaveClock = [] { return kOpenedAt; };
    platform.ShowLogFolder = [shown](const QString& Folder) {
      if (shown) shown->append(Folder);
      return true;
    };
    return platform;
  }

 private slots:
  // Qt Test runs this before each test function. Without it the StartWithPort stored by the first
  // test would break the second one's check that logging is off at first.
  void init() { QFile::remove(SettingsFile()); }

  void aLogKeptToStartWithThePortHoldsTheTrafficAsStampedLines() {
    ui_test::ScratchFolder logs;
    {
      // Stored before the window is built, because the log is expected to be running as soon as
      // the window exists; the store itself is gone by then.
      ui::SettingsStore settings(SettingsFile());
      ui::LogSettings log;
      log.StartWithPort = true;
      log.Text = true;
      log.Folder = logs.Path();
      log.Pattern = QStringLiteral("%port_%Y%m%d_%H%M%S");
      ui::KeepLogSettings(settings, log);
    }
    ui_test::ModalWatcher watcher;
    ui_test::ReceivingWindow window(Platform());
    QVERIFY(window->Logging->Active());
    const QString port = ui::SafePortName(window->ComboBox1.currentText());
    const QString name = port + QStringLiteral("_20250102_030405.txt");
    // The name may come with the system's own separators, while the scratch path is joined with
    // '/'.
    QCOMPARE(QDir::fromNativeSeparators(window->Logging->FileName()), logs.Path() + u'/' + name);
    QVERIFY2(LogStatus(*window).startsWith(QStringLiteral("日志 ") + name + u'：'),
             qPrintable(LogStatus(*window)));

    QVERIFY(window.Device().WriteToSlave("hello\r\n"));
    // The received count runs on: 7 for hello and its CR LF, then 11 with the 4 bytes of the OK
    // line. The AT sent between them is not in it. Waiting here puts hello in the log before AT.
    QVERIFY(ui_test::ShowsRx(*window, 7));
    window->SendText("AT\r\n");
    // The 4 bytes of AT and CR LF have reached the device before it answers, which fixes the order
    // of the lines expected below.
    QVERIFY(window.Device().ReadFromSlave(4).has_value());
    QVERIFY(window.Device().WriteToSlave("OK\r\n"));
    QVERIFY(ui_test::ShowsRx(*window, 11));
    window->btnSwitchClick();  // closed: the log ends with the port
    QVERIFY(!window->Logging->Active());
    QCOMPARE(LogStatus(*window), QString());

    // Left open at the end, without the closing bracket, so that one stamp serves both received
    // lines, which close it at once, and the sent line, which puts TX before the bracket.
    const QString stamp =
        QStringLiteral("\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\+\\d+\\.\\d{3}");
    // Anchored at both ends: a further line or a missing stamp fails the match. arg() fills all
    // three %1 places with the stamp.
    const QRegularExpression lines(
        QStringLiteral("^%1\\] hello\\r\\n%1 TX\\] AT\\r\\n%1\\] OK\\r\\n$").arg(stamp));
    const QString written = QString::fromLatin1(ui_test::FileContents(logs.Path() + u'/' + name));
    QVERIFY2(lines.match(written).hasMatch(), qPrintable(written));
    QVERIFY(watcher.boxes.empty());

    // Opened again by the user: a new file, its name taken anew.
    window->btnSwitchClick();
    // The clock has not moved, so the pattern gives the first file's name again; the new file gets
    // -1 before its extension and the first one is left alone.
    QVERIFY(window->Logging->Active());
    QCOMPARE(QDir::fromNativeSeparators(window->Logging->FileName()),
             logs.Path() + u'/' + port + QStringLiteral("_20250102_030405-1.txt"));
  }

  void theDialogSetsTheSettingsAndTheyAreKept() {
    ui_test::ScratchFolder logs;
    {
      // This window is gone before the settings are read back and the second window is built
      // below.
      ui_test::ReceivingWindow window(Platform());
      QVERIFY(!window->Logging->Active());  // off at first
      window->findChild<QAction*>(QStringLiteral("LogSettings"))->trigger();
      auto* dialog = window->findChild<QDialog*>(QStringLiteral("LogDialog"));
      QVERIFY(dialog && dialog->isVisible());
      const auto* example = dialog->findChild<QLabel*>(QStringLiteral("LogExample"));
      // The default name is checked by shape, as its digits are not foretold here; .bin goes with
      // the form chosen at first.
      QVERIFY2(QRegularExpression(QStringLiteral("^例如：Cap\\d{12}\\.bin$"))
                   .match(example->text())
                   .hasMatch(),
               qPrintable(example->text()));
      dialog->findChild<QCheckBox*>(QStringLiteral("LogStartWithPort"))->setChecked(true);
      dialog->findChild<QLineEdit*>(QStringLiteral("LogFolder"))->setText(logs.Path());
      dialog->findChild<QLineEdit*>(QStringLiteral("LogPattern"))
          ->setText(QStringLiteral("%port_%n"));
      // The same label is read again before the dialog is accepted, so the example has to follow
      // each edit. In the fresh folder %n stands at 001.
      QCOMPARE(example->text(), QStringLiteral("例如：%1_001.bin")
                                    .arg(ui::SafePortName(window->ComboBox1.currentText())));
      dialog->findChild<QSpinBox*>(QStringLiteral("LogMaxMegabytes"))->setValue(5);
      dialog->findChild<QCheckBox*>(QStringLiteral("LogAtMidnight"))->setChecked(true);
      // The second form is text: the example's extension turns from .bin to .txt, and Text is
      // expected to be true below.
      dialog->findChild<QComboBox*>(QStringLiteral("LogForm"))->setCurrentIndex(1);
      QCOMPARE(example->text(), QStringLiteral("例如：%1_001.txt")
                                    .arg(ui::SafePortName(window->ComboBox1.currentText())));
      dialog->findChild<QSpinBox*>(QStringLiteral("LogKeepFiles"))->setValue(30);
      dialog->findChild<QSpinBox*>(QStringLiteral("LogKeepDays"))->setValue(7);
      // The log is checked right after this with no turn of the event loop between, so accepting
      // must start it directly.
      dialog->accept();
      // Turned on while the port is open: the log begins now.
      QVERIFY(window->Logging->Active());
      QVERIFY(
          QDir::fromNativeSeparators(window->Logging->FileName()).startsWith(logs.Path() + u'/'));
      QVERIFY(window->Logging->FileName().endsWith(QStringLiteral("_001.txt")));
    }
    ui::LogSettings expected;
    expected.StartWithPort = true;
    expected.Folder = logs.Path();
    expected.Pattern = QStringLiteral("%port_%n");
    // The dialog takes megabytes and the setting holds bytes: 5 becomes 5,242,880.
    expected.MaxBytes = 5 * 1024 * 1024;
    expected.AtMidnight = true;
    expected.Text = true;
    // Files first, then days; the two numbers differ, so exchanging them would show.
    expected.Keep = {30, 7};
    // Read through a new store, so the values come from the file and not from the closed window.
    QVERIFY(ui::ReadLogSettings(ui::SettingsStore(SettingsFile())) == expected);
    ui_test::ReceivingWindow again(Platform());
    QVERIFY(again->Logging->Settings() == expected);
    QVERIFY(again->Logging->Active());  // started with the port
  }

  void openTheFolderShowsItInTheFileManager() {
    ui_test::ScratchFolder saves;
    QStringList shown;
    ui_test::ReceivingWindow window(Platform(&shown));
    // The COMRec folder does not exist yet in the fresh scratch folder, so the isDir check at the
    // end shows that it was made along the way.
    window->edPath.setText(QDir::toNativeSeparators(saves.Path() + QStringLiteral("/COMRec/")));
    window->findChild<QAction*>(QStringLiteral("OpenLogFolder"))->trigger();
    // The save folder while the log's is left empty; made, so that there is something to show.
    QCOMPARE(shown,
             QStringList{QDir::toNativeSeparators(saves.Path() + QStringLiteral("/COMRec/"))});
    QVERIFY(QFileInfo(saves.Path() + QStringLiteral("/COMRec")).isDir());
  }
};

QTEST_MAIN(LogWindowTest)
#include "log_window_test.moc"
