// The receive area's decoder through the system's code-page converter, the way a build whose Qt
// lacks the encoding's converter decodes (Windows): whole characters, broken ones, and the ASCII
// shortcut that must not skip a held lead byte.
#include <QTest>

#include "platform/code_page_text.h"

#include "ui/conversions/text_encoding.h"
#include "ui/receive_area/char_stream.h"

using ui::CharStream;
using ui::TextEncoding;

// Lets addColumn and QFETCH carry the encoding as a metatype. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(ui::TextEncoding)

namespace {

// Takes the stream by reference, so bytes held at the end of one call are still there for the
// next. Nothing is flushed: an unfinished tail is missing from the returned text.
QString Decode(CharStream& stream, const QByteArray& bytes) {
  QString text;
  for (const char byte : bytes) {
    // One byte can give no units, or several: in GBK, '1' after a held D6 gives U+FFFD and '1'
    // together.
    char16_t units[CharStream::kMaxOut];
    const int count = stream.Feed(byte, units);
    text += QStringView(units, count);
  }
  return text;
}

}  // namespace

class CharStreamTest : public QObject {
  Q_OBJECT

 private slots:
  void codePageConverterDecodes_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // A lead byte followed by ASCII (below the trail bytes): the ASCII byte goes to the converter,
    // which gives U+FFFD for the lead byte and then the ASCII character.
    QTest::newRow("GBK, a lead byte cut short by a digit") << TextEncoding::Gbk
                                                           << QByteArray(
                                                                  "\xD6\xD0\xD6"
                                                                  "1\r\n")
                                                           << QStringLiteral("中\uFFFD1\r\n");
    // The second and fourth bytes here are ASCII digits, so the shortcut must not take them while
    // a character is open. 81 30 81 30 is U+0080; 95 32 82 36 is U+20000, a surrogate pair from
    // one last byte.
    QTest::newRow("GB18030, four-byte characters")
        << TextEncoding::Gb18030 << QByteArray("a\x81\x30\x81\x30\x95\x32\x82\x36z")
        << QString::fromUtf16(u"a\u0080\U00020000z");
    // The literal is split because a hex escape takes in all hex digits after it: unsplit, A4 and
    // the 1 would be one escape.
    QTest::newRow("Big5, a lead byte cut short by a digit") << TextEncoding::Big5
                                                            << QByteArray(
                                                                   "\xA4\xA4\xA4"
                                                                   "1")
                                                            << QStringLiteral("中\uFFFD1");
    // The trail byte 7B is '{' in ASCII, yet belongs to the second character; B1 is a character by
    // itself.
    QTest::newRow("Shift_JIS") << TextEncoding::ShiftJis << QByteArray("\x93\xFA\x96\x7B-\xB1")
                               << QStringLiteral("日本-\uFF71");
    QTest::newRow("EUC-KR") << TextEncoding::EucKr << QByteArray("\xC7\xD1\xB1\xDB\n")
                            << QStringLiteral("한글\n");
    QTest::newRow("UTF-8, two of three bytes")
        << TextEncoding::Utf8 << QByteArray("\xE4\xB8\xAD\xF0\x9F\x98\x80\xE4\xB8.")
        << QString::fromUtf16(u"中\U0001F600\uFFFD.");
    QTest::newRow("windows-1252") << TextEncoding::Windows1252 << QByteArray("\x80\xE9")
                                  << QStringLiteral("€é");
    QTest::newRow("ISO-8859-1") << TextEncoding::Latin1 << QByteArray("\xE9\x80\xFF")
                                << QString::fromUtf16(u"é\u0080ÿ");
  }
  void codePageConverterDecodes() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    if (!platform::CodePageAvailable(ui::TextEncodingCodePage(encoding)))
      QSKIP("this system has no converter for it (Wine 8: GB18030)");
    CharStream stream = CharStream::ThroughCodePage(encoding);
    QCOMPARE(Decode(stream, bytes), text);
    // Each row ends on a finished character, so no byte may still be held.
    QVERIFY(stream.Clean());
  }

  // The window makes a stream anew and moves it into place; half a character moves with it.
  void aHeldLeadByteWaitsAndMovesWithTheStream() {
    CharStream stream = CharStream::ThroughCodePage(TextEncoding::Gbk);
    QCOMPARE(Decode(stream, "ab\xD6"), QStringLiteral("ab"));
    QVERIFY(!stream.Clean());
    // If the held D6 were lost in the move, D0 would itself wait as a lead byte and the next
    // Decode would give no text.
    CharStream moved = std::move(stream);
    QVERIFY(!moved.Clean());
    QCOMPARE(Decode(moved, "\xD0"), QStringLiteral("中"));
    QVERIFY(moved.Clean());
  }
};

QTEST_MAIN(CharStreamTest)
#include "char_stream_test.moc"
