// The hexadecimal patterns of expect_hex, as a table: what a text spells (or why it spells
// nothing) and where the pattern is found, "??" matching any byte.
#include <QTest>
#include <string>

#include "ui/automation/script_hex_pattern.h"

// Runs ScriptHexPattern through two tables and one single case. Parse turns a text into a pattern
// or leaves the reason in its error string, and FindIn gives the offset of the first match, or
// npos. Each _data slot fills the rows for the slot of the same name, which Qt Test runs once per
// row. A row without a match carries -1, which npos is turned into before comparing.
class ScriptHexPatternTest : public QObject {
  Q_OBJECT

 private slots:
  void findsWhereThePatternStarts_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("found");  // -1: nowhere
    // The length is given because the bytes begin with zero: without it QByteArray would stop
    // there and hold nothing.
    QTest::newRow("plain bytes") << QByteArray("7E 01") << QByteArray("\x00\x7E\x01", 3) << 1;
    QTest::newRow("no spaces") << QByteArray("7e01ff") << QByteArray("\x7E\x01\xFF") << 0;
    QTest::newRow("any byte") << QByteArray("7E ?? 02") << QByteArray("\x7E\x00\x02", 3) << 0;
    QTest::newRow("any byte, the pattern's own byte too")
        << QByteArray("?? ?? 02") << QByteArray("\x02\x02\x02") << 0;
    QTest::newRow("a wildcard does not match past the end")
        << QByteArray("02 ??") << QByteArray("\x01\x02") << -1;
    QTest::newRow("the first of overlapping ones")
        << QByteArray("AA AA") << QByteArray("\x01\xAA\xAA\xAA") << 1;
    // At 0 the 7E and the wildcard match, but 03 is not 02; the search has to go on to 7E 01 02 at
    // 3.
    QTest::newRow("a near miss, then the match")
        << QByteArray("7E ?? 02") << QByteArray("\x7E\x01\x03\x7E\x01\x02") << 3;
    QTest::newRow("nowhere") << QByteArray("7E") << QByteArray("\x7F") << -1;
  }
  void findsWhereThePatternStarts() {
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, bytes);
    QFETCH(int, found);
    std::string error;
    const auto parsed = ui::ScriptHexPattern::Parse(pattern.toStdString(), error);
    QVERIFY2(parsed, error.c_str());
    const std::size_t at = parsed->FindIn(std::string_view(bytes.constData(), bytes.size()));
    QCOMPARE(at == std::string_view::npos ? -1 : int(at), found);
  }

  void foundFromAPlaceOn() {
    std::string error;
    const auto parsed = ui::ScriptHexPattern::Parse("41", error);
    QVERIFY(parsed);
    // 41h is the letter A. Starting at 1 skips the A at 0, and the result counts from the start of
    // the text, not from the place searched from.
    QCOMPARE(parsed->FindIn("AxA", 1), std::size_t(2));
  }

  void refusesWhatSpellsNoPattern_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("error");
    // Places in the messages count from 1: the 0 at index 3 is told as 4.
    QTest::newRow("a lone digit") << QByteArray("7E 0") << QByteArray("a lone character at 4");
    QTest::newRow("a lone digit between")
        << QByteArray("7 E0") << QByteArray("a lone character at 1");
    QTest::newRow("no digit") << QByteArray("7G") << QByteArray("no hexadecimal byte at 1");
    QTest::newRow("half a wildcard") << QByteArray("?0") << QByteArray("no hexadecimal byte at 1");
    QTest::newRow("nothing") << QByteArray("  ") << QByteArray("holds no byte");
  }
  void refusesWhatSpellsNoPattern() {
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, error);
    std::string why;
    QVERIFY(!ui::ScriptHexPattern::Parse(pattern.toStdString(), why));
    QVERIFY2(why.find(error.toStdString()) != std::string::npos, why.c_str());
  }
};

QTEST_MAIN(ScriptHexPatternTest)
#include "script_hex_pattern_test.moc"
