// The history of texts sent by hand: what it keeps, and walking it from the text being edited.
#include <QTest>

#include "ui/sending/send_history.h"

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
