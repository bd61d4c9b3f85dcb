// The device's encoding chosen in the window, against a pseudo-terminal device: received GBK
// shows as Chinese, what the area holds shows anew on a change, the send area's text goes out in
// the encoding, and the choice is kept across a restart.
#include <QTest>
#include <string>

#include "tests/ui/support/receive_window.h"
#include "tests/ui/support/scratch_folder.h"

namespace {

QAction* Item(ui::TFrmMain& window, const char* name) {
  QAction* item = window.findChild<QAction*>(QString::fromLatin1(name));
  Q_ASSERT(item);
  return item;
}

}  // namespace

class EncodingWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { qputenv("XDG_CONFIG_HOME", config_.Path().toUtf8()); }

  void gbkBothWaysAndKept() {
    {
      ui_test::ReceivingWindow window;
      QVERIFY(Item(*window, "Encoding System")->isChecked());  // the system's at first
      QVERIFY(window.Device().WriteToSlave("\xD6\xD0\xCE\xC4\r\n"));
      QVERIFY(ui_test::ShowsRx(*window, 6));
      // The system's encoding (UTF-8, or a Western code page on Windows) shows no Chinese.
      QVERIFY(!window->Memo1.Text().contains(QStringLiteral("中文")));
      Item(*window, "Encoding GBK")->trigger();
      QCOMPARE(window->Memo1.Text(), QStringLiteral("中文\r\n"));
      window->Memo2.setPlainText(QStringLiteral("你好"));
      QTest::mouseClick(&window->btnSend, Qt::LeftButton);
      QCOMPARE(window.Device().ReadFromSlave(4).value_or("<none>"),
               std::string("\xC4\xE3\xBA\xC3"));
      QCOMPARE(window->edTx.text(), QStringLiteral("Tx:4"));
    }
    ui_test::ReceivingWindow window;
    QVERIFY(Item(*window, "Encoding GBK")->isChecked());
    QVERIFY(window.Device().WriteToSlave("\xBA\xC3"));
    QVERIFY(ui_test::ShowsRx(*window, 2));
    QCOMPARE(window->Memo1.Text(), QStringLiteral("好"));
    Item(*window, "Encoding System")->trigger();
  }

  // A hexadecimal send in GB18030 sends the bytes its digits spell and nothing for the
  // characters between them: four-byte ones (whose bytes hold decimal digits) included.
  void hexInGb18030SendsTheDigitsAlone() {
    ui_test::ReceivingWindow window;
    QAction* gb18030 = window->findChild<QAction*>(QStringLiteral("Encoding GB18030"));
    if (!gb18030) QSKIP("this system has no converter for GB18030");
    gb18030->trigger();
    window->cbsendHex.setChecked(true);
    // 𠀀 is 95 32 82 36, 😀 94 39 FC 36, 中 D6 D0.
    window->Memo2.setPlainText(QStringLiteral("41 𠀀 42 😀43𠀀 中44"));
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:4"));
    QCOMPARE(
        QByteArray::fromStdString(window.Device().ReadFromSlave(4).value_or("<none>")).toHex(' '),
        QByteArray("41 42 43 44"));
    Item(*window, "Encoding System")->trigger();
  }

 private:
  ui_test::ScratchFolder config_;
};

QTEST_MAIN(EncodingWindowTest)
#include "encoding_window_test.moc"
