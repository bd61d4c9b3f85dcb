// The history of texts sent by hand: what it keeps (no text longer than 4 KiB), and walking it
// from the text being edited.
#include <QTest>

#include "ui/send/send_history.h"

using ui::SendHistory;

class SendHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void keepsNoEmptyTextAndNoRepeatInARow() {
    SendHistory history;
    QVERIFY(history.Remember("AT"));
    QVERIFY(!history.Remember("AT"));
    QVERIFY(!history.Remember(""));
    QVERIFY(history.Remember("ATI"));
    QVERIFY(history.Remember("AT"));  // again, but not in a row
    QCOMPARE(history.Items(), (QStringList{"AT", "ATI", "AT"}));
  }

  void keepsTheNewestHundred() {
    SendHistory history;
    for (int i = 0; i < 130; ++i)
      history.Remember(QString::number(i));
    QCOMPARE(history.Items().size(), SendHistory::kLimit);
    QCOMPARE(history.Items().front(), QStringLiteral("30"));
    QCOMPARE(history.Items().back(), QStringLiteral("129"));
    // A longer list read back (an older file, or edited by hand) is cut the same way.
    QStringList stored;
    for (int i = 0; i < 120; ++i)
      stored << QString::number(i) << QString();
    const SendHistory loaded(stored);
    QCOMPARE(loaded.Items().size(), SendHistory::kLimit);
    QCOMPARE(loaded.Items().front(), QStringLiteral("20"));
  }

  // Up to 4 KiB of UTF-8 a text is kept; a longer one is not, and a stored one (an older file)
  // is left out.
  void keepsTextsUpTo4KiB_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    QTest::newRow("4096 ASCII") << QString(4096, u'a') << true;
    QTest::newRow("4097 ASCII") << QString(4097, u'a') << false;
    QTest::newRow("2048 two-byte characters") << QString(2048, QChar(0xE9)) << true;
    QTest::newRow("1366 three-byte characters, 4098 bytes")
        << QString(1366, QChar(0x4E2D)) << false;
    QTest::newRow("1365 three-byte characters and a byte")
        << QString(1365, QChar(0x4E2D)) + u'a' << true;
    QTest::newRow("a pasted megabyte") << QString(1 << 20, u'x') << false;
  }
  void keepsTextsUpTo4KiB() {
    QFETCH(QString, text);
    QFETCH(bool, kept);
    QCOMPARE(SendHistory::TooLong(text), !kept);
    SendHistory history({"AT"});
    QCOMPARE(history.Remember(text), kept);
    QCOMPARE(history.Items(), kept ? QStringList({"AT", text}) : QStringList{"AT"});
    QCOMPARE(*history.Older(""), kept ? text : QStringLiteral("AT"));
    QCOMPARE(SendHistory({"AT", text, "ATI"}).Items(),
             kept ? QStringList({"AT", text, "ATI"}) : QStringList({"AT", "ATI"}));
  }

  void walksBackAndForthToTheEditedText() {
    SendHistory history({"one", "two", "three"});
    QVERIFY(!history.Newer());  // not walking: nothing newer
    QCOMPARE(*history.Older("draft"), QStringLiteral("three"));
    QCOMPARE(*history.Older("three"), QStringLiteral("two"));
    QCOMPARE(*history.Older("two"), QStringLiteral("one"));
    QVERIFY(!history.Older("one"));  // the oldest stays
    QCOMPARE(*history.Newer(), QStringLiteral("two"));
    QCOMPARE(*history.Newer(), QStringLiteral("three"));
    QCOMPARE(*history.Newer(), QStringLiteral("draft"));  // the text being edited comes back
    QVERIFY(!history.Newer());
    // A send ends the walk: the next step back starts from the newest again.
    QCOMPARE(*history.Older("x"), QStringLiteral("three"));
    history.Remember("four");
    QCOMPARE(*history.Older(""), QStringLiteral("four"));
    QVERIFY(!SendHistory().Older("anything"));
  }
};

QTEST_GUILESS_MAIN(SendHistoryTest)
#include "send_history_test.moc"
