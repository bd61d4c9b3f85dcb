// Copying a large receive log: the receive area holds the megabytes given (default 100) of text
// lines; Ctrl+A and Ctrl+C are timed on the main thread (the stall the user feels), then the
// clipboard's text is asked for, as a program that pastes it would (on X11 the window hands it
// over then, on the main thread too). Beside them, what decoding the whole selection costs at
// once, which is what a copy did before it went lazy. Peak memory growth is reported for each.
// Then finding (Ctrl+F) through the whole log, timed on the main thread too: a text only at the
// end found forward from the start, a text only at the start found backward from the end, a
// text that is nowhere, a text on every line found backward from the end (as bytes, and as the
// find box finds it: whole characters), and 00 backward in a hexadecimal log as large. Last,
// switching the log's text encoding, with the frame after it, and a change of the view's width.
//
//   QT_QPA_PLATFORM=offscreen build/bench/copy_receive_log [megabytes]
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ui/kit/conversions/text_encoding.h"
#include "ui/receive/receive_area/byte_search.h"
#include "ui/receive/receive_area/receive_log_view.h"
#include "ui/receive/receive_area/shown_search.h"

namespace {

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 100;
  ui::TReceiveLogView view;
  view.resize(545, 414);
  view.show();

  QByteArray chunk;
  for (int line = 0; chunk.size() < 64 * 1024; ++line)
    chunk += "line " + QByteArray::number(line) + " of received text, 中文 too\r\n";
  view.AppendBytes("first marker\r\n");
  while (view.Log().Size() < megabytes * 1024 * 1024)
    view.AppendBytes(chunk);
  view.AppendBytes("last marker\r\n");
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 50)
    QApplication::processEvents();
  const double mb = double(view.Log().Size()) / (1024 * 1024);

  const long before = ResidentKiB();
  QElapsedTimer timer;
  timer.start();
  view.SelectAll();  // what Ctrl+A and Ctrl+C do
  view.Copy();
  const double copyMs = double(timer.nsecsElapsed()) / 1e6;
  const long afterCopy = ResidentKiB();

  timer.restart();
  const qsizetype pasted = QApplication::clipboard()->text().size();
  const double pasteMs = double(timer.nsecsElapsed()) / 1e6;
  const long afterPaste = ResidentKiB();

  timer.restart();
  const qsizetype eager = view.SelectedText().size();
  const double eagerMs = double(timer.nsecsElapsed()) / 1e6;

  std::printf("log of %.1f MB, %lld characters selected\n", mb, static_cast<long long>(pasted));
  std::printf("%-44s %10s %14s\n", "step", "ms", "memory MB");
  std::printf("%-44s %10.1f %14.1f\n", "select all and copy (main-thread stall)", copyMs,
              double(afterCopy - before) / 1024);
  std::printf("%-44s %10.1f %14.1f\n", "paste: the clipboard's text asked for", pasteMs,
              double(afterPaste - afterCopy) / 1024);
  std::printf("%-44s %10.1f %14s\n", "decoding the selection at once (old copy)", eagerMs, "-");

  bool found = true;
  const auto timeFind = [&](const char* what, const char* needle, bool backward, qint64 expected) {
    QElapsedTimer findTimer;
    findTimer.start();
    const qint64 at = backward ? ui::FindBackward(view.Log(), needle, view.Log().Size())
                               : ui::FindForward(view.Log(), needle, 0);
    std::printf("%-44s %10.1f %14s\n", what, double(findTimer.nsecsElapsed()) / 1e6, "-");
    found = found && at == expected;
  };
  timeFind("find: forward to the end", "last marker", false,
           view.Log().Size() - qint64(sizeof("last marker\r\n") - 1));
  timeFind("find: backward to the start", "first marker", true, 0);
  timeFind("find: nowhere", "no such text", false, -1);
  // Backward from the end, a text on every line: the scan starts at the end, not at the start.
  const qint64 size = view.Log().Size();
  const qint64 lastLine = size - 200 + view.Log().Copy(size - 200, size).lastIndexOf("line");
  timeFind("find: backward, a text on every line", "line", true, lastLine);
  // As the find box finds it, whole characters only (each line holds some beyond ASCII).
  const QByteArray chinese = ui::EncodeText(QStringLiteral("中文"), view.Encoding());
  const qint64 lastChinese = size - 200 + view.Log().Copy(size - 200, size).lastIndexOf(chinese);
  QElapsedTimer shownTimer;
  shownTimer.start();
  found = found &&
          ui::FindShownBackward(view.Content(), ui::ShownForm::Text, chinese, size) == lastChinese;
  found =
      found && ui::FindShownForward(view.Content(), ui::ShownForm::Text, "no such text", 0) == -1;
  std::printf("%-44s %10.1f %14s\n", "find: whole characters, back and nowhere",
              double(shownTimer.nsecsElapsed()) / 1e6, "-");
  {
    // A hexadecimal log of the same size, every group 00: the last one, backward from the end.
    ui::ByteLog groups;
    const QByteArray zeros = QByteArray("00 ").repeated(64 * 1024);
    while (groups.Size() < size)
      groups.Append(zeros);
    QElapsedTimer hexTimer;
    hexTimer.start();
    const qint64 at = ui::FindBackward(groups, "00", groups.Size(), [&](qint64 start) {
      return ui::StartsHexGroup(groups, start);
    });
    std::printf("%-44s %10.1f %14s\n", "find: backward, 00 in a log of 00 groups",
                double(hexTimer.nsecsElapsed()) / 1e6, "-");
    found = found && at == groups.Size() - 3;
  }

  // A new encoding lays out the last line and what is shown; the other lines wait until shown.
  // Timed: the switch and the frame after it, painted at once, at the end and at the top.
  const auto timeSwitch = [&](const char* what, ui::TextEncoding encoding) {
    QElapsedTimer encodingTimer;
    encodingTimer.start();
    view.SetEncoding(encoding);
    view.viewport()->repaint();
    std::printf("%-44s %10.1f %14s\n", what, double(encodingTimer.nsecsElapsed()) / 1e6, "-");
  };
  view.ScrollToEnd();
  timeSwitch("switch the encoding (to GBK) and paint", ui::TextEncoding::Gbk);
  view.verticalScrollBar()->setValue(0);
  timeSwitch("switch back, paint the top", ui::TextEncoding::System);
  // A change of width counts the rows anew: lines longer than a row are walked again.
  QElapsedTimer resizeTimer;
  resizeTimer.start();
  view.resize(300, 414);
  QApplication::processEvents();
  view.viewport()->repaint();
  std::printf("%-44s %10.1f %14s\n", "a change of width, and paint",
              double(resizeTimer.nsecsElapsed()) / 1e6, "-");
  std::printf("%-44s %10lld\n", "lines still to lay out",
              static_cast<long long>(view.StaleLineCount()));
  return eager == pasted && found ? 0 : 1;
}
