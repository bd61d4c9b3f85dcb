// The receive panel of the real window: chunks shown as text or hexadecimal groups, the zero
// byte, characters split over chunks, auto-clean at 50 display lines, stopped display, clear,
// reset, and a megabyte kept byte for byte; bytes come through a pseudo-terminal (one per
// chunk, as the window reads) or straight to the handler where a chunk's bounds matter.
#include <QTest>
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/code_page.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/receive_window.h"
#include "ui/receive/receive_area/hex_text_display.h"

namespace {

QByteArray Printable() {
  QByteArray bytes;
  for (char c = 0x20; c < 0x7F; ++c)
    bytes.append(c);
  return bytes;
}

// Which of two widgets each paint of the window drew; a paint begins with the window's update
// request.
class PaintPasses : public QObject {
 public:
  struct Pass {
    bool area = false;
    bool counter = false;
  };

  PaintPasses(QWidget& window, QWidget& area, QWidget& counter) : area_(&area), counter_(&counter) {
    window.installEventFilter(this);
    area.installEventFilter(this);
    counter.installEventFilter(this);
  }

  std::vector<Pass> passes;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest) {
      passes.emplace_back();
    } else if (event->type() == QEvent::Paint && !passes.empty()) {
      if (watched == area_) passes.back().area = true;
      if (watched == counter_) passes.back().counter = true;
    }
    return false;
  }

 private:
  QObject* area_;
  QObject* counter_;
};

}  // namespace

class ReceivePanelTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

 private slots:
  void init() { watcher_ = std::make_unique<ui_test::ModalWatcher>(); }
  void cleanup() {
    QVERIFY(watcher_->boxes.empty());
    watcher_.reset();
  }

  void bytesToHexText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("three letters") << QByteArray("\x41\x42\x43") << "41 42 43";
    QTest::newRow("zero, line feed, top") << QByteArray("\x00\x0A\xFF", 3) << "00 0A FF";
    QTest::newRow("one byte") << QByteArray("\x7F") << "7F";
    QTest::newRow("nothing") << QByteArray() << "";
  }
  void bytesToHexText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(ui::BytesToHexText(bytes), text);
  }

  void hexGroupsRunOnAcrossChunks() {
    ui_test::ReceivingWindow window;
    QTest::mouseClick(&window->cbRecHex, Qt::LeftButton);
    window.Receive("AB");
    window.Receive("C");
    QCOMPARE(window->Memo1.Bytes(), QByteArray("41 42 43 "));
    QVERIFY(ui_test::ShowsRx(*window, 3));
    // Through the port: one chunk per byte, the same groups.
    QVERIFY(window.Device().WriteToSlave(std::string("\x00\xFF", 2)));
    QVERIFY(QTest::qWaitFor([&] { return window->Memo1.Bytes().size() == 15; }, 10000));
    QCOMPARE(window->Memo1.Bytes(), QByteArray("41 42 43 00 FF "));
    QCOMPARE(window->Memo1.Text(), QStringLiteral("41 42 43 00 FF "));
  }

  void textAndHexStandSideBySide() {
    ui_test::ReceivingWindow window;
    window.Receive("ok");
    window->cbRecHex.setChecked(true);
    window.Receive("ok");
    window->cbRecHex.setChecked(false);
    window.Receive("!");
    QCOMPARE(window->Memo1.Bytes(), QByteArray("ok6F 6B !"));
  }

  void printableAsciiArrivesByteForByte() {
    ui_test::ReceivingWindow window;
    const QByteArray sent = Printable() + "\r\n" + Printable();
    QVERIFY(window.Device().WriteToSlave(sent.toStdString()));
    QVERIFY(ui_test::ShowsRx(*window, sent.size()));
    QCOMPARE(window->Memo1.Bytes(), sent);
    QCOMPARE(window->Memo1.Text(), QString::fromLatin1(sent));
  }

  void charactersSplitOverChunksShowWhole() {
    if (platform::SystemCodePage() != platform::kCodePageUtf8)
      QSKIP("the system's code page is not UTF-8 (a GBK character split in two is tested there)");
    ui_test::ReceivingWindow window;
    const QByteArray zhong = QStringLiteral("中").toUtf8();
    window.Receive(zhong.left(1));
    window.Receive(zhong.mid(1, 1));
    QCOMPARE(window->Memo1.Text(), QString());  // nothing half shown
    window.Receive(zhong.mid(2));
    QCOMPARE(window->Memo1.Text(), QStringLiteral("中"));

    const QByteArray sent = QStringLiteral("串口调试 ✓ 𝄞 end").toUtf8();
    QVERIFY(window.Device().WriteToSlave(sent.toStdString()));
    QVERIFY(ui_test::ShowsRx(*window, zhong.size() + sent.size()));
    QCOMPARE(window->Memo1.Text(), QStringLiteral("中串口调试 ✓ 𝄞 end"));
    QCOMPARE(window->Memo1.Bytes(), zhong + sent);
  }

  void aZeroByteIsLeftOutAloneInText() {
    ui_test::ReceivingWindow window;
    window.Receive(QByteArray("AB\0CD", 5));
    QCOMPARE(window->Memo1.Bytes(), QByteArray("ABCD"));
    QVERIFY(ui_test::ShowsRx(*window, 5));
    QVERIFY(window.Device().WriteToSlave(std::string("AB\0CD", 5)));
    QVERIFY(ui_test::ShowsRx(*window, 10));
    QCOMPARE(window->Memo1.Bytes(), QByteArray("ABCDABCD"));
    window->cbRecHex.setChecked(true);
    window.Receive(QByteArray("\0", 1));
    QCOMPARE(window->Memo1.Bytes(), QByteArray("ABCDABCD00 "));
  }

  // The area is cleared before a chunk when it holds more than 50 display lines; a long line
  // counts once per row it wraps into, and the empty line after the last line end not at all.
  // Rows are counted as the area wraps them: words a little over half a row long take a row
  // each, though their cells would fill fewer rows.
  void autoCleanAtFiftyOneLines_data() {
    QTest::addColumn<int>("rowsOfLongLine");
    QTest::addColumn<bool>("words");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("50 lines: kept") << 2 << false << false;
    QTest::newRow("51 lines: cleared") << 3 << false << true;
    QTest::newRow("51 lines of wrapped words: cleared") << 3 << true << true;
  }
  void autoCleanAtFiftyOneLines() {
    QFETCH(int, rowsOfLongLine);
    QFETCH(bool, words);
    QFETCH(bool, cleared);
    ui_test::ReceivingWindow window;
    const int columns = window->Memo1.Columns();
    QVERIFY(columns > 10);
    QByteArray shown;
    for (int i = 0; i < 48; ++i)
      shown += "line\r\n";
    if (words) {
      const QByteArray word(columns / 2 + 1, 'w');
      for (int i = 0; i < rowsOfLongLine; ++i)
        shown += word + (i + 1 < rowsOfLongLine ? " " : "\r\n");
    } else {
      shown += QByteArray((rowsOfLongLine - 1) * columns + 1, 'x') + "\r\n";
    }
    window.Receive(shown);
    QCOMPARE(window->Memo1.LineCount(), 48 + rowsOfLongLine);
    window.Receive("Z");
    QCOMPARE(window->Memo1.Bytes(), cleared ? QByteArray("Z") : shown + "Z");
    QVERIFY(ui_test::ShowsRx(*window, shown.size() + 1));
  }

  void autoCleanOffKeepsEverything() {
    ui_test::ReceivingWindow window;
    window->cbAutoClean.setChecked(false);
    QByteArray shown;
    for (int i = 0; i < 200; ++i)
      shown += "line\n";
    window.Receive(shown);
    window.Receive("Z");
    QCOMPARE(window->Memo1.Bytes(), shown + "Z");
    QCOMPARE(window->Memo1.LineCount(), 201);
  }

  void stoppedDisplayCountsAndStillCleans() {
    ui_test::ReceivingWindow window;
    QTest::mouseClick(&window->btnStopShow, Qt::LeftButton);
    QCOMPARE(window->btnStopShow.text(), QStringLiteral("继续显示"));
    QVERIFY(window.Device().WriteToSlave("hidden"));
    QVERIFY(ui_test::ShowsRx(*window, 6));
    QCOMPARE(window->Memo1.Bytes(), QByteArray());

    QTest::mouseClick(&window->btnStopShow, Qt::LeftButton);
    QCOMPARE(window->btnStopShow.text(), QStringLiteral("停止显示"));
    QByteArray lines;
    for (int i = 0; i < 51; ++i)
      lines += "l\n";
    window.Receive(lines);
    QTest::mouseClick(&window->btnStopShow, Qt::LeftButton);
    window.Receive("x");  // more than 50 lines: cleared, and nothing shown
    QCOMPARE(window->Memo1.Bytes(), QByteArray());
    window.Receive("y");
    QCOMPARE(window->Memo1.Bytes(), QByteArray());
    QTest::mouseClick(&window->btnStopShow, Qt::LeftButton);
    window.Receive("z");
    QCOMPARE(window->Memo1.Bytes(), QByteArray("z"));
    QVERIFY(ui_test::ShowsRx(*window, 6 + lines.size() + 3));
  }

  void clearAndResetLeaveEachOtherAlone() {
    ui_test::ReceivingWindow window;
    QVERIFY(window.Device().WriteToSlave("12345"));
    QVERIFY(ui_test::ShowsRx(*window, 5));
    QTest::mouseClick(&window->Button6, Qt::LeftButton);
    QCOMPARE(window->Memo1.Bytes(), QByteArray());
    QCOMPARE(window->Memo1.LineCount(), 0);
    QCOMPARE(window->edRx.text(), QStringLiteral("Rx:5"));
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:0"));

    window.Receive("kept");
    QTest::mouseClick(&window->Button5, Qt::LeftButton);
    QCOMPARE(window->edRx.text(), QStringLiteral("Rx:0"));
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:0"));
    QCOMPARE(window->Memo1.Bytes(), QByteArray("kept"));
    window.Receive("!");
    QVERIFY(ui_test::ShowsRx(*window, 1));
  }

  void clearDropsHalfACharacterToo() {
    ui_test::ReceivingWindow window;
    const QByteArray zhong = QStringLiteral("中").toUtf8();
    window.Receive("old line\r\n");
    window.Receive(zhong.left(1));
    QTest::mouseClick(&window->Button6, Qt::LeftButton);
    window.Receive("new\r\n");
    // What is saved is what the area holds: nothing from before the clear.
    QCOMPARE(window->Memo1.Bytes(), QByteArray("new\r\n"));
    QCOMPARE(window->Memo1.Text(), QStringLiteral("new\r\n"));
    // The character's own rest, arriving after the clear, is no character either.
    QTest::mouseClick(&window->Button6, Qt::LeftButton);
    window.Receive(zhong.left(2));
    QTest::mouseClick(&window->Button6, Qt::LeftButton);
    window.Receive(zhong.mid(2) + "ok");
    QCOMPARE(window->Memo1.Bytes(), zhong.mid(2) + "ok");
    QVERIFY(window->Memo1.Text().endsWith(QStringLiteral("ok")));
    QVERIFY(!window->Memo1.Text().contains(QStringLiteral("中")));
  }

  // While bytes keep coming, "Rx:" is redrawn in the area's frames, not in paints of its own
  // (each costs the display a round trip and a flush).
  void whileBytesFlowRxIsRedrawnWithTheArea() {
    ui_test::ReceivingWindow window;
    PaintPasses paints(*window, *window->Memo1.viewport(), window->edRx);
    constexpr int kRuns = 80;
    const std::string run = "0123456789abcdef\r\n";
    std::atomic<bool> written{true};
    std::thread device([&] {
      for (int i = 0; i < kRuns; ++i) {
        if (!window.Device().WriteToSlave(run, std::chrono::seconds(10))) written = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    const bool counted = ui_test::ShowsRx(*window, static_cast<qint64>(kRuns * run.size()), 30000);
    device.join();
    QVERIFY(written);
    QVERIFY(counted);
    int counter = 0;
    int alone = 0;
    for (const PaintPasses::Pass& pass : paints.passes) {
      counter += pass.counter ? 1 : 0;
      alone += pass.counter && !pass.area ? 1 : 0;
    }
    QVERIFY2(counter >= 4, qPrintable(QString::number(counter)));
    // The last count may come after the last frame, and a loaded machine may miss one.
    QVERIFY2(alone <= 1 + counter / 4,
             qPrintable(QStringLiteral("%1 of %2 alone").arg(alone).arg(counter)));
  }

  void aMegabyteIsShownAndKeptByteForByte() {
#ifdef Q_OS_WIN
    // Wine's serial port takes a trip through its server for every ReadFile, one per byte here
    // (about 0.15 ms): a flood of hundreds of KB takes minutes there (bench/receive_window's
    // "1 byte per read" row).
    QSKIP("a flood of hundreds of KB is too slow through Wine's serial port");
#endif
    ui_test::ReceivingWindow window;
    window->cbAutoClean.setChecked(false);
    std::mt19937 random(3);
    std::string sent(1 << 20, '\0');
    for (char& c : sent)
      c = static_cast<char>(random() % 255 + 1);  // no zero bytes: text mode leaves them out
    // The device writes on a thread of its own while the window's loop runs, as it would: the
    // window reads only as fast as it shows, and the rest waits on the line.
    bool written = false;
    std::thread device(
        [&] { written = window.Device().WriteToSlave(sent, std::chrono::seconds(60)); });
    const bool counted = ui_test::ShowsRx(*window, static_cast<qint64>(sent.size()), 60000);
    device.join();
    QVERIFY(written);
    QVERIFY(counted);
    QCOMPARE(window->Memo1.Bytes(), QByteArray::fromStdString(sent));
    // The view follows the end: the last byte gets painted.
    QVERIFY(QTest::qWaitFor([&] { return window->Memo1.PaintedEnd() == window->Memo1.ShownEnd(); },
                            10000));
    QVERIFY(window->Memo1.ShownEnd() > static_cast<qint64>(sent.size()) - 4);
  }
};

QTEST_MAIN(ReceivePanelTest)
#include "receive_panel_test.moc"
