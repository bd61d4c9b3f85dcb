// The send panel against a pseudo-terminal device: the send area as text and as hexadecimal
// digits, byte for byte; the Tx counter; Alt+S and the combinations it refuses; auto-send and
// its period; sends longer than 65535 bytes.
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <memory>

#include "platform/code_page.h"
#include "tests/ui/support/drained_device.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/send_window.h"
#include "ui/window/frm_main.h"

namespace {

QByteArray Bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

class SendPanelTest : public QObject {
  Q_OBJECT

 private:
  ui_test::SendWindow windows_;
  // Always there, so that a box nobody expected is seen and closed instead of waiting forever.
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

 private slots:
  void init() { watcher_ = std::make_unique<ui_test::ModalWatcher>(); }
  void cleanup() {
    QVERIFY(watcher_->boxes.empty());  // the send panel reports nothing, refusals included
    watcher_.reset();
  }

  void sendAreaGoesOutByteForByte_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("text") << "Hello, world" << false << QByteArray("Hello, world");
    // Text goes out in the system's code page: UTF-8 on Linux, Windows' Western page under Wine,
    // where a character the page lacks goes out as '?'.
    const std::uint32_t codePage = platform::SystemCodePage();
    if (codePage == platform::kCodePageUtf8) {
      QTest::newRow("text in the code page")
          << QStringLiteral("温度 25℃ ü") << false << QStringLiteral("温度 25℃ ü").toUtf8();
      QTest::newRow("no-break space kept") << QStringLiteral("a\u00A0b") << false
                                           << QByteArray(
                                                  "a\xC2\xA0"
                                                  "b");
    } else if (codePage == 1252) {
      QTest::newRow("text in the code page")
          << QStringLiteral("温度 25℃ ü") << false << QByteArray("?? 25? \xFC");
      QTest::newRow("no-break space kept") << QStringLiteral("a\u00A0b") << false
                                           << QByteArray(
                                                  "a\xA0"
                                                  "b");
    }
    QTest::newRow("line breaks as CR LF") << "a\nb\n\nc" << false << QByteArray("a\r\nb\r\n\r\nc");
    QTest::newRow("tab") << "a\tb" << false << QByteArray("a\tb");
    QTest::newRow("text that looks like hex") << "41 42" << false << QByteArray("41 42");
    QTest::newRow("hex") << "41 42 0d 0A" << true << QByteArray("AB\r\n");
    QTest::newRow("hex 0x41") << "0x41" << true << QByteArray("\x00\x41", 2);
    QTest::newRow("hex over lines") << "01 02\n03" << true << QByteArray("\x01\x02\x03");
    QTest::newRow("hex all values") << "00 7f 80 ff" << true << QByteArray("\x00\x7F\x80\xFF", 4);
  }
  void sendAreaGoesOutByteForByte() {
    QFETCH(QString, area);
    QFETCH(bool, hex);
    QFETCH(QByteArray, sent);
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    window->Memo2.setPlainText(area);
    window->cbsendHex.setChecked(hex);

    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    // Counted when accepted, not when written.
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(sent.size()));
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)).toHex(' '), sent.toHex(' '));

    QTest::mouseClick(&window->btnSend, Qt::LeftButton);  // again: the counter adds up
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(2 * sent.size()));
  }

  void typedEnterAndTabGoOut() {
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    window->Memo2.setFocus();
    QTest::keyClicks(&window->Memo2, "ab");
    QTest::keyClick(&window->Memo2, Qt::Key_Return);
    QTest::keyClick(&window->Memo2, Qt::Key_Tab);
    QTest::keyClicks(&window->Memo2, "c");
    QTest::keyClick(&window->Memo2, Qt::Key_Return, Qt::ShiftModifier);  // a line break too
    QTest::keyClicks(&window->Memo2, "d");
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)), QByteArray("ab\r\n\tc\r\nd"));
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:9"));
  }

  // Nothing to send is refused, silently and without a count.
  void emptySendsAreRefused_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("hex");
    QTest::newRow("empty area") << "" << false;
    QTest::newRow("empty area, hex") << "" << true;
    QTest::newRow("separators only, hex") << "xyz, -" << true;
  }
  void emptySendsAreRefused() {
    QFETCH(QString, area);
    QFETCH(bool, hex);
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    window->Memo2.setPlainText(area);
    window->cbsendHex.setChecked(hex);
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:0"));
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)), QByteArray());
  }

  void longSendAreaArrivesWholeAndCountedWhole() {
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    QString area;
    QByteArray sent;
    for (int line = 0; area.size() < 200000; ++line) {
      const QString text = QStringLiteral("line %1 of a long send area").arg(line);
      area += text + u'\n';
      sent += text.toUtf8() + "\r\n";
    }
    window->Memo2.setPlainText(area);
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(sent.size()));
    const std::string received = ui_test::ReceivedWhenAtLeast(device, std::size_t(sent.size()));
    QCOMPARE(received.size(), std::size_t(sent.size()));
    QVERIFY(Bytes(received) == sent);
  }

  void closedPortSendsNothing() {
    ui_test::DrainedDevice device;
    auto window = windows_.Make(device.SlavePath());
    window->Memo2.setPlainText("abc");
    window->btnSendClick();  // the button itself is disabled in the closed look
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:0"));
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)), QByteArray());
  }

  void clearButtonEmptiesTheSendArea() {
    ui_test::DrainedDevice device;
    auto window = windows_.Make(device.SlavePath());
    window->Memo2.setPlainText("abc\ndef");
    QTest::mouseClick(&window->Button1, Qt::LeftButton);
    QCOMPARE(window->Memo2.toPlainText(), QString());
  }

  void altSSendsWithAltAloneAndAnOpenPort_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("sends");
    QTest::newRow("Alt+S") << int(Qt::AltModifier) << true << true;
    QTest::newRow("Alt+Shift+S") << int(Qt::AltModifier | Qt::ShiftModifier) << true << false;
    QTest::newRow("Ctrl+Alt+S") << int(Qt::AltModifier | Qt::ControlModifier) << true << false;
    QTest::newRow("Ctrl+S") << int(Qt::ControlModifier) << true << false;
    QTest::newRow("Alt+S, port closed") << int(Qt::AltModifier) << false << false;
  }
  void altSSendsWithAltAloneAndAnOpenPort() {
    QFETCH(int, modifiers);
    QFETCH(bool, open);
    QFETCH(bool, sends);
    ui_test::DrainedDevice device;
    auto window = open ? windows_.MakeOpen(device.SlavePath()) : windows_.Make(device.SlavePath());
    window->Memo2.setPlainText("ping");
    window->Memo2.setFocus();
    QTest::keyClick(&window->Memo2, Qt::Key_S, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window->edTx.text(), sends ? QStringLiteral("Tx:4") : QStringLiteral("Tx:0"));
    // With Alt the key types nothing (Ctrl+Alt is AltGr on some keyboards, which may type).
    if (!(modifiers & Qt::ControlModifier))
      QCOMPARE(window->Memo2.toPlainText(), QStringLiteral("ping"));
    if (!open) QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)),
             sends ? QByteArray("ping") : QByteArray());
  }

  // Holding the keys down sends once per key-down, the repeats too; the key types nothing.
  void heldAltSRepeats() {
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    window->Memo2.setPlainText("ab");
    window->Memo2.setFocus();
    for (int repeat = 0; repeat < 3; ++repeat)
      QTest::sendKeyEvent(QTest::KeyAction::Press, &window->Memo2, Qt::Key_S, "s", Qt::AltModifier,
                          repeat);
    QTest::sendKeyEvent(QTest::KeyAction::Release, &window->Memo2, Qt::Key_S, "s", Qt::AltModifier);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:6"));
    QCOMPARE(window->Memo2.toPlainText(), QStringLiteral("ab"));
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)), QByteArray("ababab"));
  }

  void autoSendSwitchesTheTimerAndThePeriodField() {
    ui_test::DrainedDevice device;
    auto window = windows_.Make(device.SlavePath());
    QVERIFY(!window->Timer1.isActive());
    QTest::mouseClick(&window->cbAutoSend, Qt::LeftButton);
    QVERIFY(window->cbAutoSend.isChecked());
    QVERIFY(window->Timer1.isActive());  // also while the port is closed
    QVERIFY(!window->SpinEdit1.isEnabled());
    QTest::mouseClick(&window->cbAutoSend, Qt::LeftButton);
    QVERIFY(!window->Timer1.isActive());
    QVERIFY(window->SpinEdit1.isEnabled());
  }

  void periodFollowsTheFieldAndIsClampedWhenLeft_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("whileTyping");
    QTest::addColumn<int>("afterLeaving");
    QTest::newRow("in range") << "250" << 250 << 250;
    QTest::newRow("one millisecond") << "1" << 1 << 1;
    QTest::newRow("top") << "100000000" << 100000000 << 100000000;
    QTest::newRow("zero: the old period until left") << "0" << 1000 << 1;
    QTest::newRow("beyond the top cannot be typed") << "1000000000" << 100000000 << 100000000;
  }
  void periodFollowsTheFieldAndIsClampedWhenLeft() {
    QFETCH(QString, typed);
    QFETCH(int, whileTyping);
    QFETCH(int, afterLeaving);
    ui_test::DrainedDevice device;
    auto window = windows_.Make(device.SlavePath());
    QCOMPARE(window->Timer1.interval(), 1000);
    window->SpinEdit1.setFocus();
    QTRY_VERIFY(window->SpinEdit1.hasFocus());
    QTest::keyClick(&window->SpinEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&window->SpinEdit1, typed);
    QCOMPARE(window->Timer1.interval(), whileTyping);
    window->Memo2.setFocus();  // the field is left
    QTRY_VERIFY(!window->SpinEdit1.hasFocus());
    QCOMPARE(window->SpinEdit1.value(), afterLeaving);
    QCOMPARE(window->Timer1.interval(), afterLeaving);
  }

  // Each tick sends the area once, at the shortest period too, and the counter keeps up.
  void autoSendSendsOncePerTick() {
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    window->SpinEdit1.setValue(1);
    QCOMPARE(window->Timer1.interval(), 1);
    window->Memo2.setPlainText("tick");
    QSignalSpy ticks(&window->Timer1, &QTimer::timeout);
    window->cbAutoSend.setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 50, 20000);
    window->cbAutoSend.setChecked(false);
    const qsizetype sends = ticks.size();
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(4 * sends));
    const std::string received = ui_test::ReceivedBeforeMarker(*window, device);
    QCOMPARE(qsizetype(received.size()), 4 * sends);
    QCOMPARE(Bytes(received), QByteArray("tick").repeated(sends));
  }

  // Into a device that reads nothing, ticks are skipped while more than a second of line time
  // waits: the queue stays bounded, the status strip counts each skipped tick, manual sends
  // still go, and every tick that was sent arrives whole once the device reads.
  void autoSendIntoAStuckLineSkipsTicksInsteadOfQueueing() {
    ui_test::DrainedDevice device(false);
    auto window = windows_.MakeOpen(device.SlavePath());
    // What the status strip shows of the skipped ticks (nothing while none was skipped).
    const auto skippedShown = [&] {
      auto* label = window->statusBar()->findChild<QLabel*>(QStringLiteral("SkippedTicksLabel"));
      return label && label->isVisible() ? label->text() : QString();
    };
    QCOMPARE(skippedShown(), QString());
    QByteArray area;
    for (int i = 0; area.size() < 1000; ++i)
      area += QByteArray::number(i) + ' ';
    area.truncate(1000);
    const std::size_t send = 1000;
    // A second of line time, at least one send; a tick adds its send on top.
    const std::size_t bound = std::max<std::size_t>(window->Comm1->BaudRate() / 10, send) + send;
    window->Memo2.setPlainText(QString::fromLatin1(area));
    window->SpinEdit1.setValue(1);
    QSignalSpy ticks(&window->Timer1, &QTimer::timeout);
    window->cbAutoSend.setChecked(true);
    std::size_t mostWaiting = 0;
    // Far more than the pseudo-terminal's buffer, so that the line is stuck for most ticks.
    QTRY_VERIFY_WITH_TIMEOUT((mostWaiting = std::max(mostWaiting, window->Comm1->SendQueueBytes()),
                              ticks.size() >= 1500),
                             30000);
    window->cbAutoSend.setChecked(false);
    QVERIFY2(mostWaiting <= bound, qPrintable(QString::number(mostWaiting)));
    QVERIFY(window->Comm1->SendQueueBytes() <= bound);

    const qsizetype sent = window->edTx.text().mid(3).toLongLong() / qsizetype(send);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(sent * qsizetype(send)));
    const qsizetype skipped = ticks.size() - sent;
    QVERIFY(skipped > 0);
    QCOMPARE(skippedShown(), QStringLiteral("跳过 %1 次自动发送").arg(skipped));

    QTest::mouseClick(&window->btnSend, Qt::LeftButton);  // still waiting: never held back
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg((sent + 1) * qsizetype(send)));

    device.StartReading();
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)), area.repeated(sent + 1));
    QCOMPARE(window->Comm1->SendQueueBytes(), std::size_t(0));

    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);  // closed: the count stays
    QCOMPARE(skippedShown(), QStringLiteral("跳过 %1 次自动发送").arg(skipped));
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);  // opened again: counted anew
    QVERIFY(window->Comm1->PortOpen());
    QCOMPARE(skippedShown(), QString());
  }

  // A tick runs the send; with nothing to send, or a closed port, nothing goes and nothing
  // is counted.
  void ticksThatSendNothing_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("open");
    QTest::newRow("empty area") << "" << false << true;
    QTest::newRow("separators only, hex") << " , " << true << true;
    QTest::newRow("port closed") << "data" << false << false;
    QTest::newRow("port closed, hex") << "41" << true << false;
  }
  void ticksThatSendNothing() {
    QFETCH(QString, area);
    QFETCH(bool, hex);
    QFETCH(bool, open);
    ui_test::DrainedDevice device;
    auto window = open ? windows_.MakeOpen(device.SlavePath()) : windows_.Make(device.SlavePath());
    window->Memo2.setPlainText(area);
    window->cbsendHex.setChecked(hex);
    window->SpinEdit1.setValue(5);
    QSignalSpy ticks(&window->Timer1, &QTimer::timeout);
    window->cbAutoSend.setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 10, 20000);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:0"));
    window->cbAutoSend.setChecked(false);
    if (!open) QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)), QByteArray());
  }

  // Closing the port leaves auto-send on; opening again sends again.
  void autoSendSurvivesClosingThePort() {
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    window->Memo2.setPlainText("x");
    window->SpinEdit1.setValue(2);
    window->cbAutoSend.setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(window->edTx.text() != QStringLiteral("Tx:0"), 20000);
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);  // close
    QVERIFY(window->Timer1.isActive());
    const QString closedCount = window->edTx.text();
    QSignalSpy ticks(&window->Timer1, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 5, 20000);
    QCOMPARE(window->edTx.text(), closedCount);
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);  // open
    QTRY_VERIFY_WITH_TIMEOUT(window->edTx.text() != closedCount, 20000);
  }
};

QTEST_MAIN(SendPanelTest)
#include "send_panel_test.moc"
