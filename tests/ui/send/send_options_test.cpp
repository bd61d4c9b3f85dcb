// The 发送 menu against a pseudo-terminal device: its place in the menu bar; the line ending
// after each text send (button, Alt+S, auto-send) and never after a hexadecimal one; the
// checksum after each hexadecimal send and never after a text one; both kept across a restart;
// the history of texts sent by hand, with no text over 4 KiB, written a little after a send.
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "tests/ui/support/drained_device.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "tests/ui/support/send_window.h"
#include "ui/window/frm_main.h"

namespace {

QByteArray Bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// What the device receives from now on, once it has at least `size` bytes of it.
class Arrivals {
 public:
  explicit Arrivals(const ui_test::DrainedDevice& device)
      : device_(device), start_(device.ReceivedSize()) {}
  QByteArray WhenAtLeast(std::size_t size) const {
    return Bytes(ui_test::ReceivedWhenAtLeast(device_, start_ + size).substr(start_));
  }

 private:
  const ui_test::DrainedDevice& device_;
  std::size_t start_;
};

// The 发送 menu's item of that name ("LineEnd CR LF", "Checksum CRC-16/MODBUS").
QAction* SendItem(ui::TFrmMain& window, const QString& name) {
  return window.findChild<QMenu*>(QStringLiteral("SendMenu"))->findChild<QAction*>(name);
}

// The checked item of a group whose items' names start with prefix.
QString Checked(ui::TFrmMain& window, const QString& prefix) {
  QString checked;
  for (QAction* item : window.findChild<QMenu*>(QStringLiteral("SendMenu"))->actions())
    if (item->objectName().startsWith(prefix) && item->isChecked()) {
      if (!checked.isEmpty()) return QStringLiteral("more than one");
      checked = item->objectName();
    }
  return checked;
}

}  // namespace

class SendOptionsTest : public QObject {
  Q_OBJECT

 private:
  ui_test::SendWindow windows_;
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

 private slots:
  void init() {
    windows_.ForgetSettings();
    watcher_ = std::make_unique<ui_test::ModalWatcher>();
  }
  void cleanup() {
    QVERIFY(watcher_->boxes.empty());
    watcher_.reset();
  }

  void theMenuSitsBetweenViewAndHelpWithTheDefaultsChecked() {
    ui_test::DrainedDevice device;
    auto window = windows_.Make(device.SlavePath());
    QStringList titles;
    for (QAction* menu : window->menuBar()->actions())
      titles << menu->text();
    QCOMPARE(titles, (QStringList{"端口", "显示", "发送", "线路", "记录", "自动", "帮助"}));
    QStringList items;
    for (QAction* item : window->findChild<QMenu*>(QStringLiteral("SendMenu"))->actions())
      if (!item->isSeparator()) items << item->text();
    QCOMPARE(items, (QStringList{"行尾：无", "行尾：CR", "行尾：LF", "行尾：CR LF", "校验：无",
                                 "校验：SUM-8", "校验：XOR-8", "校验：CRC-8", "校验：CRC-16/MODBUS",
                                 "校验：CRC-16/CCITT-FALSE", "校验：CRC-32", "快捷发送",
                                 "管理快捷发送…", "取消发送文件"}));
    QCOMPARE(Checked(*window, "LineEnd "), QStringLiteral("LineEnd None"));
    QCOMPARE(Checked(*window, "Checksum "), QStringLiteral("Checksum None"));
  }

  void theLineEndingFollowsEachTextSendOnly_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("ending");
    QTest::newRow("none") << "LineEnd None" << QByteArray();
    QTest::newRow("CR") << "LineEnd CR" << QByteArray("\r");
    QTest::newRow("LF") << "LineEnd LF" << QByteArray("\n");
    QTest::newRow("CR LF") << "LineEnd CR LF" << QByteArray("\r\n");
  }
  void theLineEndingFollowsEachTextSendOnly() {
    QFETCH(QString, item);
    QFETCH(QByteArray, ending);
    ui_test::DrainedDevice device;
    {
      auto window = windows_.MakeOpen(device.SlavePath());
      SendItem(*window, QStringLiteral("LineEnd CR LF"))->trigger();  // a choice to leave
      SendItem(*window, item)->trigger();
      QCOMPARE(Checked(*window, "LineEnd "), item);
      window->Memo2.setPlainText("AT\n+X");
      QTest::mouseClick(&window->btnSend, Qt::LeftButton);
      window->Memo2.setFocus();
      QTest::keyClick(&window->Memo2, Qt::Key_S, Qt::AltModifier);
      window->cbsendHex.setChecked(true);  // hexadecimal: the bytes as typed, nothing after
      window->Memo2.setPlainText("41 42");
      QTest::mouseClick(&window->btnSend, Qt::LeftButton);
      const QByteArray line = "AT\r\n+X" + ending;
      QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(2 * line.size() + 2));
      QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)), line + line + "AB");
      window->close();
    }
    // Restarted: the choice is still there and still used.
    auto window = windows_.MakeOpen(device.SlavePath());
    QCOMPARE(Checked(*window, "LineEnd "), item);
    const Arrivals arrivals(device);
    window->Memo2.setPlainText("go");
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    QCOMPARE(arrivals.WhenAtLeast(2 + ending.size()), "go" + ending);
  }

  void eachAutoSendTickCarriesTheLineEnding() {
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    SendItem(*window, QStringLiteral("LineEnd CR"))->trigger();
    window->Memo2.setPlainText("tick");
    window->SpinEdit1.setValue(5);
    window->cbAutoSend.setChecked(true);
    ui_test::ReceivedWhenAtLeast(device, 3 * 5);
    window->cbAutoSend.setChecked(false);
    const QByteArray received = Bytes(ui_test::ReceivedBeforeMarker(*window, device));
    QVERIFY2(received.size() >= 3 * 5, received.constData());
    QCOMPARE(received, QByteArray("tick\r").repeated(received.size() / 5));
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(received.size()));
  }

  void emptySendsStayRefusedWhateverTheOptions() {
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    SendItem(*window, QStringLiteral("LineEnd CR LF"))->trigger();
    SendItem(*window, QStringLiteral("Checksum SUM-8"))->trigger();
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    window->cbsendHex.setChecked(true);
    window->Memo2.setPlainText(" , ");
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:0"));
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)), QByteArray());
  }

  // Sums worked out by hand over 01 03 00 00 00 0A; the CRC is the one a Modbus device expects.
  void theChecksumFollowsEachHexSendOnly_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("appended");
    QTest::newRow("none") << "Checksum None" << QByteArray();
    QTest::newRow("SUM-8") << "Checksum SUM-8" << QByteArray("\x0E");
    QTest::newRow("XOR-8") << "Checksum XOR-8" << QByteArray("\x08");
    QTest::newRow("CRC-16/MODBUS") << "Checksum CRC-16/MODBUS" << QByteArray("\xC5\xCD");
  }
  void theChecksumFollowsEachHexSendOnly() {
    QFETCH(QString, item);
    QFETCH(QByteArray, appended);
    const QByteArray frame("\x01\x03\x00\x00\x00\x0A", 6);
    ui_test::DrainedDevice device;
    {
      auto window = windows_.MakeOpen(device.SlavePath());
      SendItem(*window, QStringLiteral("Checksum CRC-32"))->trigger();  // a choice to leave
      SendItem(*window, item)->trigger();
      QCOMPARE(Checked(*window, "Checksum "), item);
      SendItem(*window, QStringLiteral("LineEnd CR LF"))->trigger();  // not for hex sends
      window->cbsendHex.setChecked(true);
      window->Memo2.setPlainText("01 03 00 00 00 0A");
      QTest::mouseClick(&window->btnSend, Qt::LeftButton);
      QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(6 + appended.size()));
      window->cbsendHex.setChecked(false);  // text: the line ending, no checksum
      window->Memo2.setPlainText("01");
      QTest::mouseClick(&window->btnSend, Qt::LeftButton);
      QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)).toHex(' '),
               (frame + appended + "01\r\n").toHex(' '));
      window->close();
    }
    auto window = windows_.MakeOpen(device.SlavePath());
    QCOMPARE(Checked(*window, "Checksum "), item);
    const Arrivals arrivals(device);
    window->cbsendHex.setChecked(true);
    window->Memo2.setPlainText("01 03 00 00 00 0A");
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    QCOMPARE(arrivals.WhenAtLeast(6 + appended.size()).toHex(' '), (frame + appended).toHex(' '));
  }

  // Texts sent by hand (button and Alt+S, not auto-send ticks) are walked with Ctrl+Up and
  // Ctrl+Down in the send area, and are still there after a restart; plain arrows move the caret.
  void sentTextsAreWalkedWithCtrlArrowsAcrossARestart() {
    ui_test::DrainedDevice device;
    {
      auto window = windows_.MakeOpen(device.SlavePath());
      for (const char* text : {"AT", "AT+GMR", "AT+GMR"}) {
        window->Memo2.setPlainText(text);
        QTest::mouseClick(&window->btnSend, Qt::LeftButton);
      }
      window->cbsendHex.setChecked(true);
      window->Memo2.setPlainText("01 02");
      window->Memo2.setFocus();
      QTest::keyClick(&window->Memo2, Qt::Key_S, Qt::AltModifier);
      window->cbsendHex.setChecked(false);
      window->Memo2.setPlainText("tick");
      window->SpinEdit1.setValue(5);
      window->cbAutoSend.setChecked(true);
      ui_test::ReceivedWhenAtLeast(device, 3 * 4);
      window->cbAutoSend.setChecked(false);
      window->close();
    }
    auto window = windows_.MakeOpen(device.SlavePath());
    window->Memo2.setPlainText("draft\nsecond line");
    window->Memo2.setFocus();
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
      QTest::keyClick(&window->Memo2, key, modifiers);
      return window->Memo2.toPlainText();
    };
    QCOMPARE(press(Qt::Key_Up, Qt::ControlModifier), QStringLiteral("01 02"));
    QCOMPARE(press(Qt::Key_Up, Qt::ControlModifier), QStringLiteral("AT+GMR"));
    QCOMPARE(press(Qt::Key_Up, Qt::ControlModifier), QStringLiteral("AT"));
    QCOMPARE(press(Qt::Key_Up, Qt::ControlModifier), QStringLiteral("AT"));  // the oldest
    QCOMPARE(press(Qt::Key_Down, Qt::ControlModifier), QStringLiteral("AT+GMR"));
    QCOMPARE(press(Qt::Key_Down, Qt::ControlModifier), QStringLiteral("01 02"));
    QCOMPARE(press(Qt::Key_Down, Qt::ControlModifier), QStringLiteral("draft\nsecond line"));
    // Without Ctrl the arrows move between the lines and leave the text alone.
    QCOMPARE(window->Memo2.textCursor().blockNumber(), 1);
    QCOMPARE(press(Qt::Key_Up, Qt::NoModifier), QStringLiteral("draft\nsecond line"));
    QCOMPARE(window->Memo2.textCursor().blockNumber(), 0);
    QCOMPARE(press(Qt::Key_Down, Qt::NoModifier), QStringLiteral("draft\nsecond line"));
    QCOMPARE(window->Memo2.textCursor().blockNumber(), 1);
    // A walked-to text is sent as it stands.
    press(Qt::Key_Up, Qt::ControlModifier);
    press(Qt::Key_Up, Qt::ControlModifier);
    const Arrivals arrivals(device);
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    QCOMPARE(arrivals.WhenAtLeast(6), QByteArray("AT+GMR"));
  }

  // A text over 4 KiB is sent whole, not kept, and the send area's tip says so; the history
  // reaches the settings a little after the sends that changed it, in one write, not at each.
  void longTextsAreSentNotKeptAndTheHistoryIsWrittenAfterASend() {
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    QVERIFY(window->Memo2.toolTip().contains(QStringLiteral("超过 4 KiB 的文本照常发送")));
    QVERIFY(!window->Memo2.toolTip().contains(QStringLiteral("刚发送")));
    const QByteArray before = ui_test::FileContents(windows_.SettingsFile());
    const QString pasted(8192, u'p');
    Arrivals arrivals(device);
    for (const QString& text : {QStringLiteral("AT"), pasted, QStringLiteral("ATI")}) {
      window->Memo2.setPlainText(text);
      QTest::mouseClick(&window->btnSend, Qt::LeftButton);
      if (text == pasted)
        QVERIFY(window->Memo2.toolTip().startsWith(
            QStringLiteral("刚发送的文本超过 4 KiB，未存入历史。\n")));
    }
    QCOMPARE(arrivals.WhenAtLeast(8192 + 5), "AT" + pasted.toLatin1() + "ATI");
    QVERIFY(!window->Memo2.toolTip().contains(QStringLiteral("刚发送")));  // ATI was kept
    // Not yet written: the sends came within a moment of each other.
    QCOMPARE(ui_test::FileContents(windows_.SettingsFile()), before);
    QTRY_VERIFY_WITH_TIMEOUT(
        ui_test::FileContents(windows_.SettingsFile()).contains("history=AT, ATI"),
        ui::SendOptions::kHistoryWriteMs + 3000);
    QVERIFY(!ui_test::FileContents(windows_.SettingsFile()).contains("ppp"));
    window->Memo2.setPlainText("draft");
    window->Memo2.setFocus();
    QTest::keyClick(&window->Memo2, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(window->Memo2.toPlainText(), QStringLiteral("ATI"));
    QTest::keyClick(&window->Memo2, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(window->Memo2.toPlainText(), QStringLiteral("AT"));
  }
};

QTEST_MAIN(SendOptionsTest)
#include "send_options_test.moc"
