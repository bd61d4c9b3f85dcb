// The window on a Chinese Windows (tools/test-windows.sh runs this under Wine in the zh_CN
// locale, whose ANSI code page is 936, GBK): received GBK shows as Chinese in the system's
// encoding, typed text goes out in GBK, and the hex send reads a two-byte character's second
// byte by its value, its first byte as a separator; the system's words for a file that cannot be
// opened, which come in the code page, show as the system says them.
#include <QTest>
#include <array>
#include <string>

#include "platform/code_page.h"
#include "platform/win32/windows_headers.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/receive_window.h"
#include "tests/ui/support/scratch_folder.h"

namespace {

// The system's own words for an error, as its wide text (in no code page), without the line end
// and the full stop that the window leaves out.
QString SystemWords(DWORD code) {
  std::array<wchar_t, 512> text{};
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, code, 0, text.data(), DWORD(text.size()), nullptr);
  QString words = QString::fromWCharArray(text.data(), int(length));
  while (!words.isEmpty() && (words.back() == u' ' || words.back() == u'\r' ||
                              words.back() == u'\n' || words.back() == u'.'))
    words.chop(1);
  return words;
}

}  // namespace

class CodePage936Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(platform::SystemCodePage() == 936,
             qPrintable(QStringLiteral("the code page is %1, not 936: is the zh_CN.UTF-8 locale "
                                       "there for Wine?")
                            .arg(platform::SystemCodePage())));
    QVERIFY(platform::SystemCodePageIsDoubleByte());
  }

  void receivedGbkShowsAsChinese() {
    ui_test::ReceivingWindow window;
    QVERIFY(window.Device().WriteToSlave("\xD6\xD0\xCE\xC4\r\n"));
    QVERIFY(ui_test::ShowsRx(*window, 6));
    QCOMPARE(window->Memo1.Text(), QStringLiteral("中文\r\n"));
    // A character split across two reads is whole once its second byte arrives.
    QVERIFY(window.Device().WriteToSlave("\xC4"));
    QVERIFY(ui_test::ShowsRx(*window, 7));
    QVERIFY(window.Device().WriteToSlave("\xE3"));
    QVERIFY(ui_test::ShowsRx(*window, 8));
    QCOMPARE(window->Memo1.Text(), QStringLiteral("中文\r\n你"));
  }

  void sentTextAndHex_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("text in GBK") << QStringLiteral("你好") << false
                                 << QByteArray("\xC4\xE3\xBA\xC3");
    // 丄 is 81h 41h: the first byte separates, the second is the digit A.
    QTest::newRow("hex beside a character")
        << QStringLiteral("4丄") << true << QByteArray("\x04\x0A");
    QTest::newRow("hex after a character")
        << QStringLiteral("中31 32") << true << QByteArray("\x31\x32");
  }

  void sentTextAndHex() {
    QFETCH(QString, area);
    QFETCH(bool, hex);
    QFETCH(QByteArray, sent);
    ui_test::ReceivingWindow window;
    window->cbsendHex.setChecked(hex);
    window->Memo2.setPlainText(area);
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    const std::string expected = sent.toStdString();
    QCOMPARE(
        QByteArray::fromStdString(window.Device().ReadFromSlave(expected.size()).value_or("<none>"))
            .toHex(' '),
        sent.toHex(' '));
  }

  void aFileThatCannotBeOpenedIsToldInTheSystemsWords() {
    const QString words = SystemWords(ERROR_FILE_NOT_FOUND);
    QVERIFY(!words.isEmpty());
    ui_test::ScratchFolder files;
    const QString name = files.Path() + QStringLiteral("/missing.txt");
    ui_test::ModalWatcher watcher;
    ui_test::ReceivingWindow window;
    window->SendFile(name);
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(1));
    const QString text = watcher.boxes.front().text;
    QVERIFY2(text.startsWith(QStringLiteral("Cannot open file \"%1\". %2").arg(name, words)),
             qPrintable(text + QStringLiteral(" / ") + words));
    QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(text));
  }
};

QTEST_MAIN(CodePage936Test)
#include "code_page_936_test.moc"
