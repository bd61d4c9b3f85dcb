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

 private:
  ui_test::ScratchFolder config_;
};

QTEST_MAIN(EncodingWindowTest)
#include "encoding_window_test.moc"
