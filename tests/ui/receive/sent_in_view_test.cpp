// Sent data shown among the received bytes, against a pseudo-terminal device: each send on a
// line of its own in the sent colour's ranges, in order with what arrived; not counted in Rx, not
// in a raw capture; kept off by default and across a restart when chosen.
#include <QDir>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/support/receive_window.h"
#include "tests/ui/support/scratch_folder.h"

namespace {

using Ranges = std::vector<std::pair<qint64, qint64>>;

QAction* Item(ui::TFrmMain& window, const char* name) {
  QAction* item = window.findChild<QAction*>(QString::fromLatin1(name));
  Q_ASSERT(item);
  return item;
}

void SendFromArea(ui::TFrmMain& window, const QString& text) {
  window.Memo2.setPlainText(text);
  QTest::mouseClick(&window.btnSend, Qt::LeftButton);
}

}  // namespace

class SentInViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { qputenv("XDG_CONFIG_HOME", config_.Path().toUtf8()); }

  void sendsShowOnLinesOfTheirOwnAmongWhatArrived() {
    ui_test::ReceivingWindow window;
    window->cbAutoClean.setChecked(false);
    QVERIFY(!Item(*window, "ShowSent")->isChecked());  // off at first
    Item(*window, "ShowSent")->setChecked(true);
    QVERIFY(window.Device().WriteToSlave("hello"));
    QVERIFY(ui_test::ShowsRx(*window, 5));
    SendFromArea(*window, "AT");  // the received line is still open: the send starts a new one
    QCOMPARE(window.Device().ReadFromSlave(2).value_or("<none>"), std::string("AT"));
    QVERIFY(window.Device().WriteToSlave("OK\r\n"));
    QVERIFY(ui_test::ShowsRx(*window, 9));
    SendFromArea(*window, "ATI\n");  // a send that ends its own line gets no second end
    QCOMPARE(window.Device().ReadFromSlave(5).value_or("<none>"), std::string("ATI\r\n"));
    QCOMPARE(window->Memo1.Text(), QStringLiteral("hello\r\nAT\r\nOK\r\nATI\r\n"));
    QCOMPARE(window->Memo1.SentRanges(), (Ranges{{5, 11}, {15, 20}}));
    QCOMPARE(window->edRx.text(), QStringLiteral("Rx:9"));

    // Hexadecimal: the sent bytes as groups, like the received ones.
    window->cbRecHex.setChecked(true);
    window->cbsendHex.setChecked(true);
    SendFromArea(*window, "01 02");
    QCOMPARE(window.Device().ReadFromSlave(2).value_or("<none>"), std::string("\x01\x02"));
    QVERIFY(window->Memo1.Text().endsWith(QStringLiteral("ATI\r\n01 02 \r\n")));

    // A clear takes the ranges with the bytes.
    QTest::mouseClick(&window->Button6, Qt::LeftButton);
    QCOMPARE(window->Memo1.SentRanges(), Ranges{});
  }

  void rawCaptureAndRxLeaveSendsOutAndTheChoiceIsKept() {
    ui_test::ScratchFolder folder;
    {
      ui_test::ReceivingWindow window;
      Item(*window, "ShowSent")->setChecked(true);
    }
    ui::TFrmMainPlatform platform;
    platform.SaveClock = [] { return QDateTime(QDate(2025, 6, 1), QTime(1, 2, 3)); };
    ui_test::ReceivingWindow window(std::move(platform));
    QVERIFY(Item(*window, "ShowSent")->isChecked());
    window->edPath.setText(QDir::toNativeSeparators(folder.Path()) + QDir::separator());
    Item(*window, "CaptureForm Raw")->trigger();
    Item(*window, "StartCapture")->trigger();
    QVERIFY(window.Device().WriteToSlave("in\r\n"));
    QVERIFY(ui_test::ShowsRx(*window, 4));
    SendFromArea(*window, "out");
    QCOMPARE(window.Device().ReadFromSlave(3).value_or("<none>"), std::string("out"));
    QVERIFY(window.Device().WriteToSlave("back"));
    QVERIFY(ui_test::ShowsRx(*window, 8));
    Item(*window, "StopCapture")->trigger();
    QCOMPARE(ui_test::FileContents(folder.Path() + QStringLiteral("/Cap250601010203.bin")),
             QByteArray("in\r\nback"));
    QCOMPARE(window->Memo1.Text(), QStringLiteral("in\r\nout\r\nback"));
  }

 private:
  ui_test::ScratchFolder config_;
};

QTEST_MAIN(SentInViewTest)
#include "sent_in_view_test.moc"
