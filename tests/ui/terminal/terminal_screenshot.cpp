// Draws the picture of terminal mode for the README (docs/terminal-mode.png): the real window
// on a real shell (ShellDevice), after a few commands a user of a board's console types, grabbed
// once the screen has settled. Run by tools/screenshot-terminal.sh on a virtual screen.
//   terminal_screenshot out.png
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

#include "tests/ui/support/send_window.h"
#include "tests/ui/terminal/shell_device.h"
#include "ui/window/frm_main.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: terminal_screenshot out.png\n");
    return 2;
  }
  ui_test::ShellDevice shell;
  ui_test::SendWindow windows;
  windows.ForgetSettings();
  std::unique_ptr<ui::TFrmMain> window = windows.MakeOpen(shell.PortName());
  window->resize(900, 560);
  window->findChild<QAction*>(QStringLiteral("TerminalMode"))->trigger();
  ui::TerminalView& view = window->TerminalFeature.View();
  const auto run = [&](const QString& command) {
    QTest::keyClicks(&view, command);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::qWait(400);
  };
  run(QString());
  run(QStringLiteral("stty rows %1 cols %2; clear")
          .arg(view.Screen().Rows())
          .arg(view.Screen().Columns()));
  run(QStringLiteral("echo $((6*7))"));
  run(
      QStringLiteral("printf '\\033[32mI (312) wifi: connected\\033[0m\\n\\033[33mW (318) "
                     "heap: low\\033[0m\\n\\033[31mE (320) spi: timeout\\033[0m\\n'"));
  run(QStringLiteral(
      "for c in 41 42 43 44 45 46; do printf '\\033[%sm  \\033[0m' $c; done; "
      "printf '\\033[1m bold \\033[4munderline\\033[0m \\033[7m inverse \\033[0m\\n'"));
  run(QStringLiteral(
      "printf '\\033(0lqqqqqqqqk\\nx\\033(B  box   \\033(0x\\nmqqqqqqqqj\\033(B\\n'"));
  run(QStringLiteral("ls -l --color=always /dev/pts | head -4"));
  QElapsedTimer clock;
  clock.start();
  while (!view.Settled() && clock.elapsed() < 5000)
    QTest::qWait(20);
  QTest::qWait(300);
  if (!window->grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "terminal_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("screenshot: %s\n", argv[1]);
  return 0;
}
