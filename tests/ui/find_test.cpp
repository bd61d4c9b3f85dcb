// Finding in the receive area against a pseudo-terminal device: text and hexadecimal digits,
// next and previous through the whole log (not only the rows on screen), round again from the
// other end, and a text that is not there.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <thread>

#include "tests/ui/receive_window.h"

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

}  // namespace

class FindTest : public QObject {
  Q_OBJECT

 private slots:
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
    QVERIFY(window->FindInReceived(QStringLiteral("0d0a"), false));  // typed without blanks
    QCOMPARE(window->Memo1.SelStart(), qint64(3));
    QCOMPARE(window->Memo1.SelectedText(), QStringLiteral("0D 0A"));
    QVERIFY(window->FindInReceived(QStringLiteral("0D 0A"), false));
    QCOMPARE(window->Memo1.SelStart(), qint64(12));
    QVERIFY(window->FindInReceived(QStringLiteral("0A 02"), true));
    QCOMPARE(window->Memo1.SelStart(), qint64(6));
    QVERIFY(!window->FindInReceived(QStringLiteral("0A 03"), false));
    QVERIFY(!window->FindInReceived(QStringLiteral("zz"), false));  // no digits: nothing to find
  }
};

QTEST_MAIN(FindTest)
#include "find_test.moc"
