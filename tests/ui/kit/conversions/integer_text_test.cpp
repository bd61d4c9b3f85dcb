// Reading typed integers: what passes, what it reads as, and what is refused.
#include <QTest>

#include "ui/kit/conversions/integer_text.h"

// Feeds TryStrToInt texts it must read and texts it must refuse. On success it returns true and
// stores a 32-bit value; on refusal it returns false and leaves the caller's variable alone. Both
// tests start that variable at 12345, a value no row expects, so a missed store shows in the first
// and a stray one in the second.
class IntegerTextTest : public QObject {
  Q_OBJECT

 private slots:
  void readsIntegers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");
    QTest::newRow("listed rate") << "9600" << 9600;
    QTest::newRow("leading zeros") << "0096" << 96;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading blanks") << "  12" << 12;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("minus sign") << "-7" << -7;
    QTest::newRow("blank before sign") << " -7" << -7;
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("0X hex, lower digits") << "0Xff" << 255;
    QTest::newRow("negative hex") << "-$10" << -16;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, and the minus sign is
    // applied only after the literal is read.
    QTest::newRow("smallest") << "-2147483648" << qint32(-2147483647 - 1);
    // Hexadecimal digits give the bit pattern, so 32 set bits read as -1; decimal text is held to
    // the signed range.
    QTest::newRow("hex uses all 32 bits") << "$FFFFFFFF" << -1;
    QTest::newRow("six digits") << "999999" << 999999;
  }
  void readsIntegers() {
    QFETCH(QString, text);
    QFETCH(qint32, value);
    qint32 read = 12345;
    QVERIFY(ui::TryStrToInt(text, read));
    QCOMPARE(read, value);
  }

  void refusesWhatIsNoInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    // Blanks are skipped only in front of the number.
    QTest::newRow("trailing blank") << "12 ";
    QTest::newRow("letter after digits") << "12a";
    QTest::newRow("the prompt item") << QStringLiteral("输入特定值");
    QTest::newRow("sign alone") << "-";
    QTest::newRow("two signs") << "--5";
    QTest::newRow("dollar alone") << "$";
    QTest::newRow("0x alone") << "0x";
    QTest::newRow("hex digits without a prefix") << "1F";
    QTest::newRow("decimal point") << "9600.0";
    QTest::newRow("one past the largest") << "2147483648";
    QTest::newRow("one below the smallest") << "-2147483649";
    // A 1 and eight hexadecimal zeros need 33 bits.
    QTest::newRow("hex past 32 bits") << "$100000000";
    QTest::newRow("full-width digits") << QStringLiteral("９６００");
  }
  void refusesWhatIsNoInteger() {
    QFETCH(QString, text);
    qint32 read = 12345;
    QVERIFY(!ui::TryStrToInt(text, read));
    QCOMPARE(read, 12345);  // untouched
  }
};

QTEST_APPLESS_MAIN(IntegerTextTest)
#include "integer_text_test.moc"
