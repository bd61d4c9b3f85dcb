// Finding in the receive area against a pseudo-terminal device: text and hexadecimal digits,
// next and previous through the whole log (not only the rows on screen), round again from the
// other end, and a text that is not there. A match is what the area shows: whole characters of
// the encoding chosen, digit groups outside the timestamps; a text the encoding cannot hold is
// refused. While a match is shown, lines that keep arriving leave it where it is.
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "tests/ui/support/receive_window.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/kit/settings/settings_store.h"

namespace {

struct FindBox {
  QLineEdit* what;
  QPushButton* next;
  QPushButton* previous;
  QLabel* result;
};

FindBox OpenFindBox(ui::TFrmMain& window) {
  window.findChild<QAction*>(QStringLiteral("Find"))->trigger();
  return {window.findChild<QLineEdit*>(QStringLiteral("FindWhat")),
          window.findChild<QPushButton*>(QStringLiteral("FindNext")),
          window.findChild<QPushButton*>(QStringLiteral("FindPrevious")),
          window.findChild<QLabel*>(QStringLiteral("FindResult"))};
}

// Hands bytes to Comm1 as its receive worker does, read at the given time.
void Deliver(ui::TFrmMain& window, const std::string& bytes, qint64 readTime) {
  ui_test::DeliverRead(window, bytes, readTime);
}

// Whether the row of a byte is on screen in the receive area.
bool InView(ui::TReceiveLogView& area, qint64 byte) {
  qint64 row = 0;
  qint64 cell = 0;
  area.RowCellOf(byte, row, cell);
  const int top = area.verticalScrollBar()->value();
  const int rows = (area.viewport()->height() - 2) / QFontMetrics(area.font()).height();
  return row >= top && row < top + rows;
}

}  // namespace

class FindTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test starts from the defaults: some choose an encoding or timestamps, which are kept.
  void init() {
    config_ = std::make_unique<ui_test::ScratchFolder>();
    qputenv("XDG_CONFIG_HOME", config_->Path().toUtf8());
#ifdef Q_OS_WIN
    // There the settings are in Qt's test-mode folder (settings_folder.cpp).
    QFile::remove(ui::SettingsStore::DefaultFile());
#endif
  }

  void textIsFoundThroughTheWholeLog() {
#ifdef Q_OS_WIN
    // Wine's serial port takes a trip through its server for every ReadFile, one per byte here
    // (about 0.15 ms): a flood of hundreds of KB takes minutes there (bench/receive_window's
    // "1 byte per read" row).
    QSKIP("a flood of hundreds of KB is too slow through Wine's serial port");
#endif
    ui_test::ReceivingWindow window;
    window->cbAutoClean.setChecked(false);
    // Two marks far apart in many lines: only the last rows are on screen.
    std::string sent = "start mark\r\n";
    for (int line = 0; line < 20000; ++line)
      sent += "line " + std::to_string(line) + "\r\n";
    const qint64 second = qint64(sent.size());
    sent += "the mark again\r\n";
    std::thread device([&] { window.Device().WriteToSlave(sent, std::chrono::seconds(60)); });
    const bool shown = ui_test::ShowsRx(*window, qint64(sent.size()), 30000);
    device.join();
    QVERIFY(shown);
    QTRY_COMPARE(window->Memo1.ShownEnd(), qint64(sent.size()));

    const FindBox box = OpenFindBox(*window);
    QVERIFY(box.what && box.next && box.previous && box.result);
    box.what->setText(QStringLiteral("mark"));
    // The caret stands at the end: the next match is found round from the start.
    QTest::mouseClick(box.next, Qt::LeftButton);
    QCOMPARE(window->Memo1.SelStart(), qint64(6));
    QCOMPARE(window->Memo1.SelectedText(), QStringLiteral("mark"));
    QTest::mouseClick(box.next, Qt::LeftButton);
    QCOMPARE(window->Memo1.SelStart(), second + 4);
    QTest::mouseClick(box.previous, Qt::LeftButton);
    QCOMPARE(window->Memo1.SelStart(), qint64(6));
    QTest::mouseClick(box.previous, Qt::LeftButton);  // round from the end
    QCOMPARE(window->Memo1.SelStart(), second + 4);
    QCOMPARE(box.result->text(), QString());
    // The match at the start is brought on screen: the view no longer shows the end.
    QTest::mouseClick(box.next, Qt::LeftButton);
    QCOMPARE(window->Memo1.SelStart(), qint64(6));
    QVERIFY(window->Memo1.PositionAt(QPoint(5, 5)) <= window->Memo1.SelStart());

    box.what->setText(QStringLiteral("missing"));
    QTest::mouseClick(box.next, Qt::LeftButton);
    QCOMPARE(box.result->text(), QStringLiteral("找不到“missing”"));
    QCOMPARE(window->Memo1.SelStart(), qint64(6));  // the selection stays
  }

  void hexDigitsAreFoundInTheHexadecimalArea() {
    ui_test::ReceivingWindow window;
    window->cbRecHex.setChecked(true);
    QVERIFY(window.Device().WriteToSlave(std::string("\x01\x0D\x0A\x02\x0D\x0A", 6)));
    QVERIFY(ui_test::ShowsRx(*window, 6));
    QTRY_COMPARE(window->Memo1.Text(), QStringLiteral("01 0D 0A 02 0D 0A "));
    window->Memo1.Select(0, 0);
    QVERIFY(window->FindFeature->Find(QStringLiteral("0d0a"), false));  // typed without blanks
    QCOMPARE(window->Memo1.SelStart(), qint64(3));
    QCOMPARE(window->Memo1.SelectedText(), QStringLiteral("0D 0A"));
    QVERIFY(window->FindFeature->Find(QStringLiteral("0D 0A"), false));
    QCOMPARE(window->Memo1.SelStart(), qint64(12));
    QVERIFY(window->FindFeature->Find(QStringLiteral("0A 02"), true));
    QCOMPARE(window->Memo1.SelStart(), qint64(6));
    QVERIFY(!window->FindFeature->Find(QStringLiteral("0A 03"), false));
    QVERIFY(!window->FindFeature->Find(QStringLiteral("zz"), false));  // no digits: nothing to find
  }

  // The encoding chosen in 显示 → 编码 decides where characters start: in GBK, C4 40 is one
  // character, and its 40h no "@".
  void textIsFoundAsWholeCharacters() {
    ui_test::ReceivingWindow window;
    window->findChild<QAction*>(QStringLiteral("Encoding GBK"))->trigger();
    QVERIFY(window.Device().WriteToSlave(std::string("\xC4\x40 mail@host \xC4\x40\r\n")));
    QVERIFY(ui_test::ShowsRx(*window, 17));
    QTRY_COMPARE(window->Memo1.ShownEnd(), qint64(17));
    window->Memo1.Select(0, 0);
    QVERIFY(window->FindFeature->Find(QStringLiteral("@"), false));
    QCOMPARE(window->Memo1.SelStart(), qint64(7));
    QCOMPARE(window->Memo1.SelectedText(), QStringLiteral("@"));
    QVERIFY(window->FindFeature->Find(QStringLiteral("@"), false));  // round again: the same one
    QCOMPARE(window->Memo1.SelStart(), qint64(7));
    window->Memo1.Select(17, 17);
    QVERIFY(window->FindFeature->Find(QStringLiteral("@"), true));
    QCOMPARE(window->Memo1.SelStart(), qint64(7));
    window->Memo1.Select(17, 17);
    const QString character = QString::fromUtf8("\xE8\x85\x80");  // 腀, C4 40
    QVERIFY(window->FindFeature->Find(character, true));
    QCOMPARE(window->Memo1.SelStart(), qint64(13));
    QVERIFY(window->FindFeature->Find(character, true));
    QCOMPARE(window->Memo1.SelStart(), qint64(0));
  }

  // A text the encoding has no bytes for is refused, with a word why, not looked for as "?".
  void aTextTheEncodingCannotHoldIsRefused() {
    ui_test::ReceivingWindow window;
    window->findChild<QAction*>(QStringLiteral("Encoding ISO-8859-1"))->trigger();
    QVERIFY(window.Device().WriteToSlave(std::string("what? ok?\r\n")));
    QVERIFY(ui_test::ShowsRx(*window, 11));
    window->Memo1.Select(0, 0);
    const FindBox box = OpenFindBox(*window);
    QVERIFY(box.what && box.next && box.result);
    box.what->setText(QStringLiteral("中"));
    QTest::mouseClick(box.next, Qt::LeftButton);
    QCOMPARE(box.result->text(), QStringLiteral("当前编码（ISO-8859-1）无法表示“中”"));
    QCOMPARE(window->Memo1.SelStart(), window->Memo1.SelEnd());  // nothing was selected
    box.what->setText(QStringLiteral("?"));
    QTest::mouseClick(box.next, Qt::LeftButton);
    QCOMPARE(box.result->text(), QString());
    QCOMPARE(window->Memo1.SelStart(), qint64(4));
  }

  // In hexadecimal mode with timestamps, the stamps' digits hold the pairs looked for too; a
  // match starts at a group, never inside a stamp, in either direction.
  void hexDigitsAreNotFoundInsideTimestamps() {
    ui_test::ReceivingWindow window;
    window->cbAutoClean.setChecked(false);
    window->cbRecHex.setChecked(true);
    window->findChild<QAction*>(QStringLiteral("Timestamps"))->setChecked(true);
    const qint64 ten = QDateTime(QDate(2025, 1, 2), QTime(10, 0, 0, 0)).toMSecsSinceEpoch();
    Deliver(*window, std::string("\x00\x41", 2), ten);
    Deliver(*window, "\x30", ten + 1000);
    QCOMPARE(window->Memo1.Text(), QStringLiteral("[10:00:00.000] 00 41 \r\n[10:00:01.000] 30 "));
    window->Memo1.Select(0, 0);
    QVERIFY(window->FindFeature->Find(QStringLiteral("00"), false));
    QCOMPARE(window->Memo1.SelStart(), qint64(15));
    QVERIFY(window->FindFeature->Find(QStringLiteral("00"), false));  // not in the second stamp
    QCOMPARE(window->Memo1.SelStart(), qint64(15));
    window->Memo1.Select(window->Memo1.ShownEnd(), window->Memo1.ShownEnd());
    QVERIFY(window->FindFeature->Find(QStringLiteral("00"), true));
    QCOMPARE(window->Memo1.SelStart(), qint64(15));
    QVERIFY(!window->FindFeature->Find(QStringLiteral("01"), true));  // only in a stamp
  }

  // A line every 50 ms from the device while a match is shown: for two seconds the match stays
  // selected and on screen, every byte still goes into the area (auto-clean, on as the window
  // starts, waits), the status strip says that data came in below; End follows the end again.
  void aFoundMatchStaysWhileLinesArrive() {
    ui_test::ReceivingWindow window;
    std::string lines;
    for (int line = 0; line < 40; ++line)
      lines += (line == 20 ? "the mark " : "line ") + std::to_string(line) + "\r\n";
    QVERIFY(window.Device().WriteToSlave(lines));
    QVERIFY(ui_test::ShowsRx(*window, qint64(lines.size())));
    const FindBox box = OpenFindBox(*window);
    box.what->setText(QStringLiteral("mark"));
    QTest::mouseClick(box.next, Qt::LeftButton);
    ui::TReceiveLogView& area = window->Memo1;
    const qint64 match = area.SelStart();
    QCOMPARE(area.SelectedText(), QStringLiteral("mark"));
    QVERIFY(InView(area, match));

    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread device([&] {
      for (int line = 0; !stop; ++line) {
        if (!window.Device().WriteToSlave("more " + std::to_string(line) + "\r\n")) return;
        ++sent;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    });
    const qint64 before = area.Log().Size();
    QElapsedTimer held;
    held.start();
    int lost = -1;  // the tenth of a second in which the match went, if it did
    while (held.elapsed() < 2000 && lost < 0) {
      QTest::qWait(100);
      if (area.SelStart() != match || area.SelectedText() != QStringLiteral("mark") ||
          !InView(area, match))
        lost = int(held.elapsed() / 100);
    }
    const qint64 grown = area.Log().Size() - before;
    const int lines2s = sent;
    QCOMPARE(lost, -1);
    QVERIFY2(lines2s >= 20, "the device sent too few lines to show anything");
    QVERIFY(grown >= qint64(lines2s - 2) * 8);  // "more N\r\n", all but what is on its way
    auto* below = window->findChild<QLabel*>(QStringLiteral("DataBelowLabel"));
    QVERIFY(below && below->isVisible());
    QCOMPARE(below->text(), QStringLiteral("↓ 有新数据（按 End 回到末尾）"));

    area.setFocus();
    QTest::keyClick(&area, Qt::Key_End);
    QVERIFY(!below->isVisible());
    QScrollBar* bar = area.verticalScrollBar();
    const int sentAtEnd = sent;
    // Following again: the lines that come next take the caret to the end and show it.
    QTRY_VERIFY(sent >= sentAtEnd + 3 && area.SelStart() == area.ShownEnd() &&
                area.SelEnd() == area.ShownEnd() && bar->value() == bar->maximum());
    QVERIFY(!below->isVisible());
    stop = true;
    device.join();
  }

 private:
  std::unique_ptr<ui_test::ScratchFolder> config_;
};

QTEST_MAIN(FindTest)
#include "find_test.moc"
