// Line ends of text files as they go out: CR LF, lone CR and lone LF all become CR LF, a last
// line gets one, zero bytes pass, and a piece boundary anywhere changes nothing.
#include <QTest>
#include <string>

#include "ui/kit/conversions/line_ends.h"

namespace {

std::string ConvertWhole(const std::string& text) {
  ui::LineEndConverter converter;
  std::string out;
  converter.Convert(text, out);
  converter.Finish(out);
  return out;
}

QByteArray Bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

class LineEndsTest : public QObject {
  Q_OBJECT

 private slots:
  void lineEndsBecomeCrLf_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("LF") << QByteArray("a\nb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR LF kept") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("CR CR") << QByteArray("a\r\rb") << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("blank lines") << QByteArray("\n\n") << QByteArray("\r\n\r\n");
    QTest::newRow("one line without end") << QByteArray("abc") << QByteArray("abc\r\n");
    QTest::newRow("ends in CR") << QByteArray("abc\r") << QByteArray("abc\r\n");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("zero byte passes") << QByteArray("a\0b\nc", 5) << QByteArray("a\0b\r\nc\r\n", 8);
    QTest::newRow("only a zero byte") << QByteArray("\0", 1) << QByteArray("\0\r\n", 3);
    QTest::newRow("high bytes pass")
        << QByteArray("\xE4\xB8\xAD\n") << QByteArray("\xE4\xB8\xAD\r\n");
  }
  void lineEndsBecomeCrLf() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, sent);
    QCOMPARE(Bytes(ConvertWhole(text.toStdString())), sent);
  }

  // The file comes in pieces; wherever they part (between a CR and its LF too), and in pieces
  // of any size, the bytes sent are those of the whole text.
  void piecesChangeNothing() {
    const char raw[] = "x\r\ny\r\rz\n\r\n\0w\r\n\r";
    const std::string text(raw, sizeof raw - 1);
    const std::string whole = ConvertWhole(text);
    for (std::size_t size = 1; size <= text.size(); ++size) {
      ui::LineEndConverter converter;
      std::string out;
      for (std::size_t at = 0; at < text.size(); at += size)
        converter.Convert(std::string_view(text).substr(at, size), out);
      converter.Finish(out);
      QCOMPARE(Bytes(out).toHex(' '), Bytes(whole).toHex(' '));
    }
  }
};

QTEST_APPLESS_MAIN(LineEndsTest)
#include "line_ends_test.moc"
