// The receive area's decoder through the system's code-page converter, the way a build whose Qt
// lacks the encoding's converter decodes (Windows): whole characters, broken ones, and the ASCII
// shortcut that must not skip a held lead byte. Its own UTF-8 decoding, byte by byte, against Qt's
// converter given the whole stream.
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>
#include <vector>

#include "platform/code_page_text.h"

#include "ui/kit/conversions/text_encoding.h"
#include "ui/receive/receive_area/char_stream.h"

using ui::CharStream;
using ui::TextEncoding;

// QTest stores data columns as meta type values, so addColumn and QFETCH need the enum declared
// here.
Q_DECLARE_METATYPE(ui::TextEncoding)

namespace {

// Feeds one byte per call into the caller's stream, so the bytes of an unfinished character stay
// held there after the return and a later call can complete it. A byte that is only held gives a
// count of 0 and adds nothing to the text.
QString Decode(CharStream& stream, const QByteArray& bytes) {
  QString text;
  for (const char byte : bytes) {
    // One byte can yield more than one unit: in GBK, "1" after a lone D6 gives U+FFFD and then
    // "1".
    char16_t units[CharStream::kMaxOut];
    const int count = stream.Feed(byte, units);
    text += QStringView(units, count);
  }
  return text;
}

// The UTF-8 decoders of this build: the named one, and the system's outside Windows.
std::vector<CharStream> Utf8Streams() {
  std::vector<CharStream> streams;
  streams.emplace_back(TextEncoding::Utf8);
#ifndef _WIN32
  // Holds the system encoding to UTF-8 as well: on a system set to another one, the comparisons
  // with Qt would fail.
  streams.emplace_back(TextEncoding::System);
#endif
  return streams;
}

// The reference text. ConvertInitialBom keeps a leading EF BB BF as U+FEFF, where Qt would
// otherwise drop it. The decoder is stateful, so a sequence unfinished at the end gives no output,
// not U+FFFD.
QString AsQtDecodes(const QByteArray& bytes) {
  QStringDecoder whole(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return whole.decode(bytes);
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
    // 81 30 81 30 is U+0080; 95 32 82 36 is U+20000, which takes two UTF-16 units.
    QTest::newRow("GB18030, four-byte characters")
        << TextEncoding::Gb18030 << QByteArray("a\x81\x30\x81\x30\x95\x32\x82\x36z")
        << QString::fromUtf16(u"a\u0080\U00020000z");
    QTest::newRow("Big5, a lead byte cut short by a digit") << TextEncoding::Big5
                                                            << QByteArray(
                                                                   "\xA4\xA4\xA4"
                                                                   "1")
                                                            << QStringLiteral("中\uFFFD1");
    // B1 is a whole character in one byte, the halfwidth U+FF71, although it lies beyond ASCII.
    QTest::newRow("Shift_JIS") << TextEncoding::ShiftJis << QByteArray("\x93\xFA\x96\x7B-\xB1")
                               << QStringLiteral("日本-\uFF71");
    QTest::newRow("EUC-KR") << TextEncoding::EucKr << QByteArray("\xC7\xD1\xB1\xDB\n")
                            << QStringLiteral("한글\n");
    // E4 B8 cut short by "." gives one U+FFFD for both bytes, not one for each.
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
    // Asks for the system's code page, not whether the encoding is available by some other way,
    // because the stream below decodes through that code page.
    if (!platform::CodePageAvailable(ui::TextEncodingCodePage(encoding)))
      QSKIP("this system has no converter for it (Wine 8: GB18030)");
    CharStream stream = CharStream::ThroughCodePage(encoding);
    QCOMPARE(Decode(stream, bytes), text);
    // Each row ends on a whole character, so nothing may still be held.
    QVERIFY(stream.Clean());
  }

  void utf8DecodesAsQtsConverter_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("two, three and four bytes")
        << QByteArray("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    QTest::newRow("byte order marks, first and later") << QByteArray("\xEF\xBB\xBFx\xEF\xBB\xBF");
    QTest::newRow("continuation bytes alone") << QByteArray("\x80\xBFz");
    QTest::newRow("bytes that begin nothing") << QByteArray("\xC0\x80\xC1\xBF\xF5\x80\xFF");
    // After E0 the second byte starts at A0, after F0 at 90; lower ones would spell a code point
    // that fits in fewer bytes.
    QTest::newRow("overlong") << QByteArray("\xE0\x80\x80\xF0\x8F\xBF\xBF\xE0\x9F\xBF");
    // ED A0 80 and ED BF BF would be U+D800 and U+DFFF; ED 9F BF is U+D7FF, the last valid one
    // before them.
    QTest::newRow("surrogates") << QByteArray("\xED\xA0\x80\xED\xBF\xBF\xED\x9F\xBF");
    // F4 8F BF BF is U+10FFFF; F4 90 80 80 would be U+110000.
    QTest::newRow("the last code point and beyond")
        << QByteArray("\xF4\x8F\xBF\xBF\xF4\x90\x80\x80");
    QTest::newRow("noncharacters") << QByteArray("\xEF\xBF\xBE\xEF\xBF\xBF\xF4\x8F\xBF\xBE");
    // The literal is split before "A" because A is a hexadecimal digit and would be read as part
    // of the \xB8 escape.
    QTest::newRow("cut short by ASCII, by a line end") << QByteArray(
        "\xE4\xB8"
        "A\xF0\x9F\n\xF0\x9F\x98\r");
    // The byte that breaks a sequence must itself begin the next character: C3 A9 after the lone
    // E4 is still "é".
    QTest::newRow("cut short by a lead byte") << QByteArray("\xE4\xC3\xA9\xF0\x9F\xE4\xB8\xAD");
    QTest::newRow("unfinished at the end") << QByteArray("x\xF0\x9F\x98");
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(12);
    QByteArray any(1 << 16, Qt::Uninitialized);
    QByteArray beyondAscii(1 << 16, Qt::Uninitialized);
    for (qsizetype i = 0; i < any.size(); ++i) {
      any[i] = static_cast<char>(random.bounded(256));
      beyondAscii[i] = static_cast<char>(random.bounded(8) == 0 ? 'a' : 0x80 + random.bounded(128));
    }
    QTest::newRow("random bytes") << any;
    QTest::newRow("random bytes, mostly beyond ASCII") << beyondAscii;
  }
  void utf8DecodesAsQtsConverter() {
    QFETCH(QByteArray, bytes);
    const QString expected = AsQtDecodes(bytes);
    for (CharStream& stream : Utf8Streams()) {
      QCOMPARE(Decode(stream, bytes), expected);
      // Clean() must be true exactly when no bytes are held. Qt shows this through one more byte:
      // after "x" F0 9F 98 the added "." brings out U+FFFD first, so the text is not "x." and both
      // sides are false.
      QCOMPARE(stream.Clean(), AsQtDecodes(bytes + '.') == expected + u'.');
    }
  }

  // Every stream of up to four bytes taken from the values where UTF-8's rules change.
  void utf8DecodesEveryShortStreamAsQtsConverter() {
    const char edges[] = {'\x00', 'A',    '\x7F', '\x80', '\x8F', '\x90', '\x9F',
                          '\xA0', '\xBF', '\xC0', '\xC1', '\xC2', '\xDF', '\xE0',
                          '\xED', '\xEF', '\xF0', '\xF4', '\xF5', '\xFF'};
    // A char array without a terminator, so its size is the number of values, 20. Lengths 1 to 4
    // then make 20 + 400 + 8000 + 160000 streams.
    constexpr int kEdges = sizeof(edges);
    QByteArray bytes;
    for (int length = 1; length <= 4; ++length) {
      int combinations = 1;
      for (int i = 0; i < length; ++i)
        combinations *= kEdges;
      for (int n = 0; n < combinations; ++n) {
        bytes.clear();
        // Reads n as a base-20 number, lowest digit first: for length 2, n = 23 gives digits 3 and
        // 1, the bytes 80 and "A".
        for (int i = 0, rest = n; i < length; ++i, rest /= kEdges)
          bytes += edges[rest % kEdges];
        // A new stream for each combination, or an unfinished sequence would run into the next
        // one.
        CharStream stream(TextEncoding::Utf8);
        const QString decoded = Decode(stream, bytes);
        // QCOMPARE is reached only on a mismatch, where it reports both texts and leaves the test.
        if (decoded != AsQtDecodes(bytes)) QCOMPARE(decoded, AsQtDecodes(bytes));
      }
    }
  }

  // The window makes a stream anew and moves it into place; half a character moves with it.
  void aHeldLeadByteWaitsAndMovesWithTheStream() {
    CharStream stream = CharStream::ThroughCodePage(TextEncoding::Gbk);
    QCOMPARE(Decode(stream, "ab\xD6"), QStringLiteral("ab"));
    QVERIFY(!stream.Clean());
    CharStream moved = std::move(stream);
    QVERIFY(!moved.Clean());
    // D0 completes the D6 fed before the move; had the held byte been lost, "中" could not appear.
    QCOMPARE(Decode(moved, "\xD0"), QStringLiteral("中"));
    QVERIFY(moved.Clean());
  }
};

QTEST_MAIN(CharStreamTest)
#include "char_stream_test.moc"
