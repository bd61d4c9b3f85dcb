// A real shell as the device, used in terminal mode as a user uses a board's console: the keys
// typed in the screen go to bash, and what bash and its programs draw shows on the screen. An
// arithmetic echo, the shell's own history on Up, Ctrl+C's new prompt, a red word, and a
// full-screen program's alternate screen with the earlier screen back after it.
#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/ui/support/send_window.h"
#include "tests/ui/terminal/shell_device.h"
#include "ui/window/frm_main.h"

namespace {

#ifdef Q_OS_WIN
constexpr int kWithinMs = 60000;
#else
constexpr int kWithinMs = 20000;
#endif

QString RowText(ui::TerminalScreen& screen, int row) {
  const std::u32string text = screen.RowText(row);
  return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

QString ScreenText(ui::TerminalScreen& screen) {
  QStringList rows;
  for (int row = 0; row < screen.Rows(); ++row)
    rows << RowText(screen, row);
  while (!rows.isEmpty() && rows.back().isEmpty())
    rows.pop_back();
  return rows.join(QLatin1Char('\n'));
}

// The row the cursor is on.
QString CursorRow(ui::TerminalScreen& screen) {
  return RowText(screen, screen.CursorAt().row);
}

const QString kPrompt = QString::fromLatin1(ui_test::ShellDevice::kPrompt).trimmed();

}  // namespace

class TerminalShellTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ui_test::ShellDevice> shell_;
  ui_test::SendWindow windows_;
  std::unique_ptr<ui::TFrmMain> window_;

  ui::TerminalView& View() { return window_->TerminalFeature.View(); }
  ui::TerminalScreen& Screen() { return View().Screen(); }

  // Waits while the event loop runs until the screen shows what `done` looks for.
  bool Shows(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > kWithinMs) return false;
      QTest::qWait(10);
    }
    return true;
  }
  // The cursor's line counted from the first that scrolled off, so that a line further down
  // is a later one however much scrolled meanwhile.
  long long CursorLine() {
    return static_cast<long long>(Screen().Dropped() + Screen().Scrollback().size()) +
           Screen().CursorAt().row;
  }
  // A new prompt below the line that was the cursor's at `before`.
  bool PromptAfter(long long before) {
    return Shows([&] {
      return View().Settled() && CursorLine() > before && CursorRow(Screen()) == kPrompt;
    });
  }
  // Types the command and Enter, and waits for the shell's next prompt.
  bool Run(const QString& command) {
    const long long before = CursorLine();
    Type(command);
    Press(Qt::Key_Return);
    return PromptAfter(before);
  }
  void Type(const QString& text) { QTest::keyClicks(&View(), text); }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&View(), key, modifiers);
  }

 private slots:
  void init() {
    try {
      shell_ = std::make_unique<ui_test::ShellDevice>();
    } catch (const std::exception& e) {
      QSKIP(e.what());
    }
    windows_.ForgetSettings();
    window_ = windows_.MakeOpen(shell_->PortName());
    QVERIFY(window_->Comm1->PortOpen());
    // The user's way in: the shortcut, with the window active.
    QTest::keyClick(window_.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(window_->TerminalFeature.On());
    QVERIFY(View().isVisible());
    QVERIFY(View().hasFocus());
    // What the shell said before the port opened is gone: Enter asks for a prompt anew.
    QVERIFY2(Run(QString()), qPrintable(ScreenText(Screen())));
    // A serial line tells the device no screen size: the user tells the shell, as on a board.
    QVERIFY(
        Run(QStringLiteral("stty rows %1 cols %2").arg(Screen().Rows()).arg(Screen().Columns())));
  }
  void cleanup() {
    window_.reset();
    shell_.reset();
  }

  void typedCommandRunsAndHistoryComesBack() {
    Type(QStringLiteral("echo $((6*7))"));
    Press(Qt::Key_Return);
    QVERIFY2(Shows([&] {
               const int row = Screen().CursorAt().row;
               return row > 0 && RowText(Screen(), row - 1) == QStringLiteral("42") &&
                      CursorRow(Screen()) == kPrompt;
             }),
             qPrintable(ScreenText(Screen())));
    // Up: the shell's own history, redrawn by the shell on the prompt's line.
    Press(Qt::Key_Up);
    QVERIFY2(
        Shows([&] { return CursorRow(Screen()) == kPrompt + QStringLiteral(" echo $((6*7))"); }),
        qPrintable(ScreenText(Screen())));
    // Ctrl+C goes to the device: the line is dropped and a new prompt comes.
    const int before = Screen().CursorAt().row;
    Press(Qt::Key_C, Qt::ControlModifier);
    QVERIFY2(
        Shows([&] { return Screen().CursorAt().row != before && CursorRow(Screen()) == kPrompt; }),
        qPrintable(ScreenText(Screen())));
    QVERIFY(RowText(Screen(), before).startsWith(kPrompt + QStringLiteral(" echo $((6*7))")));
    // Every typed byte went through the window's send path, counted.
    QVERIFY(window_->edTx.text().mid(3).toInt() >= 13 + 1 + 3 + 1);
  }

  void colouredOutputLeavesColouredCells() {
    Type(QStringLiteral("printf '\\033[31mred\\033[0m'"));
    Press(Qt::Key_Return);
    // The word, then the next prompt on the same row.
    int row = -1;
    QVERIFY2(Shows([&] {
               for (int r = 0; r < Screen().Rows(); ++r)
                 if (RowText(Screen(), r) == QStringLiteral("red") + kPrompt) row = r;
               return row >= 0;
             }),
             qPrintable(ScreenText(Screen())));
    for (int column = 0; column < 3; ++column) {
      const ui::TerminalCell cell = Screen().Cell(row, column);
      QVERIFY(!(cell.flags & ui::TerminalCell::kDefaultFg));
      QCOMPARE(cell.fg & 0xFFFFFF, QRgb(0xB21818));  // the palette's red
    }
    QVERIFY(Screen().Cell(row, 3).flags & ui::TerminalCell::kDefaultFg);  // reset after it
  }

  void fullScreenProgramGivesTheScreenBack() {
    QVERIFY(Run(QStringLiteral("echo before")));
    const QString earlier = ScreenText(Screen());
    // A program that takes the alternate screen, draws, waits for a key, and gives it back.
    Type(QStringLiteral("tput smcup; tput clear; echo ALT; read x; tput rmcup"));
    Press(Qt::Key_Return);
    QVERIFY2(Shows([&] {
               return Screen().AlternateScreen() && RowText(Screen(), 0) == QStringLiteral("ALT");
             }),
             qPrintable(ScreenText(Screen())));
    QVERIFY(!ScreenText(Screen()).contains(QStringLiteral("before")));
    Press(Qt::Key_Return);
    QVERIFY2(Shows([&] {
               return !Screen().AlternateScreen() && View().Settled() &&
                      CursorRow(Screen()) == kPrompt;
             }),
             qPrintable(ScreenText(Screen())));
    // The earlier screen, with the command line that ran the program, then the new prompt.
    const QString after = ScreenText(Screen());
    QVERIFY2(after.startsWith(earlier), qPrintable(after));
    QVERIFY(after.contains(QStringLiteral("echo before\nbefore\n")));
    // And the two without a pause between them.
    QVERIFY(Run(QStringLiteral("tput smcup; tput rmcup")));
    QVERIFY(!Screen().AlternateScreen());
    QVERIFY(ScreenText(Screen()).contains(QStringLiteral("echo before\nbefore\n")));
  }
};

QTEST_MAIN(TerminalShellTest)
#include "terminal_shell_test.moc"
