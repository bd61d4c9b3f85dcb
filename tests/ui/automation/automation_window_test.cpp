// The answer rules and the sequences in the window, against a pseudo-terminal on which the test
// plays a board booting: a banner, "login:", "Password:", a prompt, and the answer to a command.
// A rule set and a sequence each log in and run the command; the device receives exactly what
// they send, and the receive area shows what the board said, the rule's line highlighted. A wait
// that times out stops its sequence with a message naming the step; a file with a bad line is
// imported without it and the line is told; the rules and sequences are there after a restart.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>

#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/receive_window.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/automation/answer_rule.h"
#include "ui/automation/sequence.h"

namespace {

const std::string kBanner =
    "U-Boot 2023.01 (Jan 10 2023 - 12:00:00 +0000)\r\n\r\nStarting kernel ...\r\n\r\n"
    "Debian GNU/Linux 12 board ttyS0\r\n\r\nboard login: ";
const std::string kAnswer = "uname -a\r\nLinux board 6.1.0-9-armmp armv7l GNU/Linux\r\n";

// What a login and the command put on the line, the line ending CR.
const std::string kTyped = "root\rsecret\runame -a\r";

// The device's side: everything the window sent, gathered while the window's loop runs.
class Board {
 public:
  explicit Board(test_support::PtyPair& pty) : pty_(pty) {}
  // Waits until the window has sent `total` bytes in all; gives everything it sent.
  std::string ReceivedWhen(std::size_t total, int withinMs = 5000) {
    const bool enough = QTest::qWaitFor(
        [&] {
          received_ += pty_.ReadAvailable();
          return received_.size() >= total;
        },
        withinMs);
    Q_UNUSED(enough);  // the caller compares what came
    return received_;
  }
  // Plays the boot and the login, each answer once the window typed what it answers.
  bool Boot(std::string& failure) {
    const auto step = [&](const std::string& write, const std::string& expected) {
      if (!pty_.WriteToSlave(write)) {
        failure = "could not write " + write;
        return false;
      }
      if (ReceivedWhen(expected.size()) != expected) {
        failure =
            "after \"" + write + "\" the board had \"" + received_ + "\", not \"" + expected + "\"";
        return false;
      }
      return true;
    };
    return step(kBanner, "root\r") && step("root\r\nPassword: ", "root\rsecret\r") &&
           step("\r\nLast login: never\r\nroot@board:~# ", kTyped) && pty_.WriteToSlave(kAnswer);
  }
  std::string Shown() const {
    return kBanner + "root\r\nPassword: \r\nLast login: never\r\nroot@board:~# " + kAnswer;
  }

 private:
  test_support::PtyPair& pty_;
  std::string received_;
};

void ChooseLineEndCr(ui::TFrmMain& window) {
  window.findChild<QAction*>(QStringLiteral("LineEnd CR"))->trigger();
}

QString StripText(ui::TFrmMain& window, const char* name) {
  const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
  return label && label->isVisibleTo(&window) ? label->text() : QString();
}

const QString kLoginRules = QStringLiteral(
    "on\tlogin\ttext\tboard login: \treply=root\n"
    "on\tpassword\ttext\tPassword: \treply=secret\n"
    "on\tprompt\ttext\troot@board:~# \treply=uname -a\n"
    "on\tkernel\tregex\t^Linux board \\S+\thighlight=#ffe080\tcount\n"
    "off\tnever\ttext\tboard\treply=no\n");

const QString kLoginSequence = QStringLiteral(
    "sequence\t登录\t1\n"
    "expect\ttext\tlogin: \t5000\n"
    "send\troot\n"
    "expect\ttext\tPassword: \t5000\n"
    "send\tsecret\n"
    "expect\tregex\t^Last login\t5000\n"
    "expect\ttext\t# \t5000\n"
    "send\tuname -a\n"
    "expect\tregex\t^Linux board\t5000\n");

}  // namespace

class AutomationWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

 private slots:
  void init() {
    QFile::remove(ui::SettingsStore::DefaultFile());
    watcher_ = std::make_unique<ui_test::ModalWatcher>();
  }
  void cleanup() { watcher_.reset(); }

  void rulesLogInAndRunTheCommand() {
    ui_test::ReceivingWindow window;
    ChooseLineEndCr(*window);
    window->findChild<QAction*>(QStringLiteral("AnswerRules"))->trigger();
    ui::ListTextDialog* dialog = window->RulesFeature->Dialog();
    QVERIFY(dialog && dialog->isVisible());
    dialog->TextEdit.setPlainText(kLoginRules);
    QTest::mouseClick(&dialog->ApplyButton, Qt::LeftButton);
    QVERIFY2(dialog->Problems.isHidden(), qPrintable(dialog->Problems.text()));
    QCOMPARE(window->RulesFeature->Rules().size(), std::size_t(5));
    dialog->close();

    Board board(window.Device());
    std::string failure;
    QVERIFY2(board.Boot(failure), failure.c_str());
    QVERIFY(QTest::qWaitFor(
        [&] {
          return StripText(*window, "RuleCountLabel") == QStringLiteral("规则计数：kernel 1");
        },
        5000));
    QCOMPARE(window->Memo1.Text(), QString::fromStdString(board.Shown()));
    // Nothing more went out: no rule answered twice, the disabled one never.
    QTest::qWait(300);
    QCOMPARE(board.ReceivedWhen(0, 0), kTyped);

    // The line the expression matched, and only it, is highlighted.
    const auto& marks = window->Memo1.Highlights();
    QCOMPARE(marks.size(), std::size_t(1));
    QCOMPARE(QColor::fromRgb(marks[0].second), QColor(0xff, 0xe0, 0x80));
    const ui::ReceiveText& content = window->Memo1.Content();
    const qint64 answer = window->Memo1.Bytes().indexOf("Linux board 6.1.0");
    QVERIFY(answer > 0);
    QCOMPARE(marks[0].first, content.LineStart(content.LineOfByte(answer)));
    QCOMPARE(window->RulesFeature->Counts(), (std::vector<qint64>{1, 1, 1, 1, 0}));
    // It is drawn on its colour, the row's whole width.
    QVERIFY(QTest::qWaitFor([&] { return window->Memo1.PaintedEnd() == window->Memo1.ShownEnd(); },
                            2000));
    const QImage drawn = window->Memo1.viewport()->grab().toImage();
    int rowsOfColour = 0;
    for (int y = 0; y < drawn.height(); ++y)
      rowsOfColour += drawn.pixelColor(drawn.width() - 4, y) == QColor(0xff, 0xe0, 0x80);
    QVERIFY2(rowsOfColour >= 8 && rowsOfColour <= 40, qPrintable(QString::number(rowsOfColour)));
    QVERIFY(watcher_->boxes.empty());
  }

  // A frame split across reads is answered with its checksum, stops auto-send and starts the
  // capture; a later text stops the capture, which holds what came between.
  void rulesAnswerFramesAndDriveTheCaptureAndAutoSend() {
    ui_test::ReceivingWindow window;
    ui_test::ScratchFolder folder;
    window->edPath.setText(QDir::toNativeSeparators(folder.Path()) + QDir::separator());
    window->findChild<QAction*>(QStringLiteral("Checksum SUM-8"))->trigger();
    window->SpinEdit1.setValue(60000);  // the tick never comes within the test
    window->cbAutoSend.setChecked(true);
    window->RulesFeature->SetRules(ui::AnswerRulesFromText(
        QStringLiteral("on\tframe\thex\tAA ?? 55\treply-hex=06 07\tstop-auto-send\tcapture-start\n"
                       "on\tend\ttext\tBYE\tcapture-stop\n")));
    QCOMPARE(window->RulesFeature->Rules().size(), std::size_t(2));

    test_support::PtyPair& device = window.Device();
    QVERIFY(device.WriteToSlave("\xAA"));
    QVERIFY(ui_test::ShowsRx(*window, 1));
    QVERIFY(device.WriteToSlave("\x01\x55"));
    Board board(device);
    QCOMPARE(board.ReceivedWhen(3), std::string("\x06\x07\x0D"));  // 06 07 and their SUM-8
    QVERIFY(QTest::qWaitFor([&] { return window->Capturing->Active(); }, 2000));
    QVERIFY(!window->cbAutoSend.isChecked());
    const QString captured = window->Capturing->FileName();

    QVERIFY(device.WriteToSlave("data B"));
    QVERIFY(ui_test::ShowsRx(*window, 9));
    QVERIFY(device.WriteToSlave("YE"));
    QVERIFY(QTest::qWaitFor([&] { return !window->Capturing->Active(); }, 2000));
    QCOMPARE(ui_test::FileContents(captured), QByteArray("data BYE"));
    QTest::qWait(100);
    QCOMPARE(board.ReceivedWhen(0, 0), std::string("\x06\x07\x0D"));
    QVERIFY(watcher_->boxes.empty());
  }

  void aSequenceLogsInAndRunsTheCommand() {
    ui_test::ReceivingWindow window;
    ChooseLineEndCr(*window);
    window->findChild<QAction*>(QStringLiteral("Sequences"))->trigger();
    ui::ListTextDialog* dialog = window->SequencesFeature->Dialog();
    QVERIFY(dialog);
    dialog->TextEdit.setPlainText(kLoginSequence);
    QVERIFY(dialog->Apply());
    dialog->close();

    QAction* run = window->findChild<QAction*>(QStringLiteral("RunSequence 1"));
    QVERIFY(run);
    QCOMPARE(run->text(), QStringLiteral("登录"));
    QCOMPARE(run->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+1")));
    run->trigger();
    QVERIFY(window->SequencesFeature->Runner().Running());
    QCOMPARE(StripText(*window, "SequenceState"),
             QStringLiteral("序列“登录”：第 1/8 步 等待文本“login: ”，第 1/1 轮"));
    QVERIFY(window->findChild<QToolButton*>(QStringLiteral("SequenceStop"))->isVisibleTo(&*window));

    Board board(window.Device());
    std::string failure;
    QVERIFY2(board.Boot(failure), failure.c_str());
    QVERIFY(QTest::qWaitFor([&] { return !window->SequencesFeature->Runner().Running(); }, 5000));
    QCOMPARE(StripText(*window, "SequenceState"), QStringLiteral("序列“登录”已完成"));
    QVERIFY(
        !window->findChild<QToolButton*>(QStringLiteral("SequenceStop"))->isVisibleTo(&*window));
    QTest::qWait(200);
    QCOMPARE(board.ReceivedWhen(0, 0), kTyped);
    QVERIFY(QTest::qWaitFor(
        [&] { return window->Memo1.Text() == QString::fromStdString(board.Shown()); }, 5000));
    QVERIFY(watcher_->boxes.empty());
  }

  void aWaitThatTimesOutStopsTheSequenceNamingTheStep() {
    ui_test::ReceivingWindow window;
    window->SequencesFeature->SetList(
        ui::SequencesFromText(QStringLiteral("sequence\tboot\t3\n"
                                             "send\tx\n"
                                             "expect\ttext\tlogin: \t200\n")));
    window->SequencesFeature->Start(0);
    QVERIFY(QTest::qWaitFor([&] { return !window->SequencesFeature->Runner().Running(); }, 5000));
    const QString message =
        QStringLiteral("序列“boot”已停止：第 2 步（等待文本“login: ”）在 200 ms 内未等到");
    QCOMPARE(StripText(*window, "SequenceState"), message);
    QVERIFY(QTest::qWaitFor([&] { return !watcher_->boxes.empty(); }, 2000));
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));
    QCOMPARE(watcher_->boxes[0].text, message);
    QCOMPARE(window.Device().ReadAvailable(), std::string("x"));  // one round, not three

    // One repeated until stopped goes on until the strip's button stops it.
    window->SequencesFeature->SetList(
        ui::SequencesFromText(QStringLiteral("sequence\tping\tforever\n"
                                             "send\tp\n"
                                             "wait\t20\n")));
    window->SequencesFeature->Start(0);
    std::string pings;
    QVERIFY(QTest::qWaitFor(
        [&] {
          pings += window.Device().ReadAvailable();
          return pings.size() >= 3;
        },
        5000));
    QVERIFY(StripText(*window, "SequenceState").contains(QStringLiteral("（直到停止）")));
    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("SequenceStop")),
                      Qt::LeftButton);
    QVERIFY(!window->SequencesFeature->Runner().Running());
    QCOMPARE(StripText(*window, "SequenceState"), QStringLiteral("序列“ping”已停止"));
    QTest::qWait(100);
    pings += window.Device().ReadAvailable();
    QCOMPARE(pings, std::string(pings.size(), 'p'));
    QTest::qWait(100);
    QCOMPARE(window.Device().ReadAvailable(), std::string());  // nothing after the stop
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));          // a stop is no failure
  }

  void aFileWithABadLineIsImportedWithoutItAndKeptBetweenRuns() {
    ui_test::ScratchFolder folder;
    const QString rules = folder.MakeFile(QStringLiteral("rules.txt"),
                                          "# exported elsewhere\n"
                                          "on\tok\ttext\tOK\tcount\n"
                                          "on\tbroken\ttext\tERR\tshout\n"
                                          "off\tframe\thex\tAA ?? 55\treply-hex=06\n");
    const QString sequences =
        folder.MakeFile(QStringLiteral("sequences.txt"), "sequence\tone\t1\nsend\tx\nwait\tlong\n");
    {
      ui_test::ReceivingWindow window;
      window->RulesFeature->OpenDialog();
      ui::ListTextDialog* dialog = window->RulesFeature->Dialog();
      dialog->ChooseImportFile = [&] { return rules; };
      QTest::mouseClick(&dialog->ImportButton, Qt::LeftButton);
      QVERIFY(QTest::qWaitFor([&] { return !watcher_->boxes.empty(); }, 2000));
      QVERIFY2(watcher_->boxes[0].text.contains(QStringLiteral("有 1 行无法导入，其余 2 项已导入")),
               qPrintable(watcher_->boxes[0].text));
      QVERIFY2(watcher_->boxes[0].text.contains(QStringLiteral("第 3 行：未知的动作“shout”")),
               qPrintable(watcher_->boxes[0].text));
      QCOMPARE(window->RulesFeature->Rules().size(), std::size_t(2));
      QCOMPARE(dialog->TextEdit.toPlainText(),
               ui::AnswerRulesToText(window->RulesFeature->Rules()));

      const QString exported = folder.Path() + QStringLiteral("/exported.txt");
      dialog->ChooseExportFile = [&] { return exported; };
      QTest::mouseClick(&dialog->ExportButton, Qt::LeftButton);
      QCOMPARE(ui_test::FileContents(exported),
               ui::AnswerRulesToText(window->RulesFeature->Rules()).toUtf8());

      // A text with a bad line is not applied; the line is told under it.
      dialog->TextEdit.setPlainText(QStringLiteral("on\tx\ttext\t\tcount\n"));
      QVERIFY(!dialog->Apply());
      QVERIFY(dialog->Problems.text().contains(QStringLiteral("第 1 行：文本模式为空")));
      QCOMPARE(window->RulesFeature->Rules().size(), std::size_t(2));

      window->SequencesFeature->OpenDialog();
      window->SequencesFeature->Dialog()->ChooseImportFile = [&] { return sequences; };
      window->SequencesFeature->Dialog()->Import();
      QVERIFY(QTest::qWaitFor([&] { return watcher_->boxes.size() == 2; }, 2000));
      QVERIFY2(watcher_->boxes[1].text.contains(QStringLiteral("第 3 行：wait 后应为")),
               qPrintable(watcher_->boxes[1].text));
      QCOMPARE(window->SequencesFeature->List().size(), std::size_t(1));
    }
    // After a restart.
    ui_test::ReceivingWindow again;
    QCOMPARE(again->RulesFeature->Rules().size(), std::size_t(2));
    QCOMPARE(again->RulesFeature->Rules()[1].name, QStringLiteral("frame"));
    QVERIFY(!again->RulesFeature->Rules()[1].enabled);
    QCOMPARE(again->SequencesFeature->List().size(), std::size_t(1));
    QCOMPARE(again->findChild<QAction*>(QStringLiteral("RunSequence 1"))->text(),
             QStringLiteral("one"));
    QCOMPARE(watcher_->boxes.size(), std::size_t(2));
  }
};

QTEST_MAIN(AutomationWindowTest)
#include "automation_window_test.moc"
