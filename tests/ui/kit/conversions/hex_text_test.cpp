// Hexadecimal input: digits paired greedily from the left, everything else separating, on the
// bytes of the code page.
#include <QTest>
#include <string>

#include "ui/kit/conversions/hex_text.h"

namespace {

QByteArray Bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

class HexTextTest : public QObject {
  Q_OBJECT

 private slots:
  void digitsSpellBytes_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("doubleByte");
    QTest::addColumn<QByteArray>("bytes");
    const struct {
      const char* name;
      QByteArray text;
      bool doubleByte;
      QByteArray bytes;
    } rows[] = {
        {"blank between pairs", "41 42", false, "\x41\x42"},
        {"pairs run together", "4142", false, "\x41\x42"},
        {"odd run ends in a lone digit", "414", false, QByteArray("\x41\x04", 2)},
        {"lone digits", "1 2 3", false, QByteArray("\x01\x02\x03", 3)},
        {"0x prefix: the 0 stands alone", "0x41", false, QByteArray("\x00\x41", 2)},
        {"one letter digit", "A", false, "\x0A"},
        {"letter beyond F separates", "4G1", false, QByteArray("\x04\x01", 2)},
        {"mixed case", "fF", false, "\xFF"},
        {"commas", "41,0d,0A", false, "\x41\x0D\x0A"},
        {"trailing blank adds nothing", "41 ", false, "\x41"},
        {"no digits", "xyz", false, ""},
        {"empty text", "", false, ""},
        {"empty text, double-byte", "", true, ""},
        {"lower case", "ab cd ef 09", false, "\xAB\xCD\xEF\x09"},
        {"upper case", "AB CD EF 90", false, "\xAB\xCD\xEF\x90"},
        {"every separator kind", "1\t2\r\n3-4_5g6", false,
         QByteArray("\x01\x02\x03\x04\x05\x06", 6)},
        {"leading separators", "  ,;7", false, "\x07"},
        // UTF-8 "中" is E4 B8 AD: three bytes of 80h and above, all separators.
        {"UTF-8 character separates",
         "4\xE4\xB8\xAD"
         "1",
         false, QByteArray("\x04\x01", 2)},
        {"high bytes separate",
         "\x80"
         "12\xFF"
         "3",
         false, QByteArray("\x12\x03", 2)},
        // GBK 81 41 is one character whose second byte is the letter A: it counts as a digit,
        // and its lead byte separates.
        {"GBK second byte is a digit",
         "4\x81"
         "A1",
         true, QByteArray("\x04\xA1", 2)},
        {"GBK second byte pairs on",
         "\x81"
         "B2",
         true, "\xB2"},
        {"GBK second byte not a digit",
         "1\x81"
         "G2",
         true, QByteArray("\x01\x02", 2)},
        {"GBK character of two high bytes",
         "1\xD6\xD0"
         "2",
         true, QByteArray("\x01\x02", 2)},
        {"GBK lead byte at the end", "12\x81", true, "\x12"},
        // GB18030 "𠀀" is 95 32 82 36: its 2 and 6 are no digits typed, and leave no bytes.
        {"GB18030 four-byte character separates whole",
         "41\x95"
         "2\x82"
         "642",
         true, "\x41\x42"},
        {"GB18030 four-byte character inside a run",
         "4\x81"
         "0\x81"
         "01",
         true, QByteArray("\x04\x01", 2)},
        // 中 (D6 D0) ends in a byte that could lead: the 5 after it is the user's digit.
        {"GB18030 read character by character",
         "\xD6\xD0"
         "5\x95"
         "2\x82"
         "66",
         true, QByteArray("\x05\x06", 2)},
        {"GB18030 two-byte character beside a four-byte one",
         "\x81"
         "A\x95"
         "2\x82"
         "6B",
         true, QByteArray("\x0A\x0B", 2)},
        {"same GBK bytes read as UTF-8",
         "4\x81"
         "A1",
         false, QByteArray("\x04\xA1", 2)},
    };
    for (const auto& row : rows)
      QTest::newRow(row.name) << row.text << row.doubleByte << row.bytes;
  }
  void digitsSpellBytes() {
    QFETCH(QByteArray, text);
    QFETCH(bool, doubleByte);
    QFETCH(QByteArray, bytes);
    const std::string result = ui::HexTextToBytes(
        std::string_view(text.constData(), std::size_t(text.size())), doubleByte);
    QCOMPARE(Bytes(result).toHex(' '), bytes.toHex(' '));
  }

  // Every byte value from 00h to FFh can be written, in upper and in lower case.
  void everyByteValue() {
    for (int value = 0; value < 256; ++value) {
      for (const bool upper : {false, true}) {
        QByteArray text = QByteArray::number(value, 16).rightJustified(2, '0');
        if (upper) text = text.toUpper();
        const std::string result = ui::HexTextToBytes(text.toStdString(), false);
        QCOMPARE(result.size(), std::size_t(1));
        QCOMPARE(static_cast<unsigned char>(result[0]), static_cast<unsigned char>(value));
      }
    }
  }
};

QTEST_APPLESS_MAIN(HexTextTest)
#include "hex_text_test.moc"
