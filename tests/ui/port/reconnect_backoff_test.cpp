// The pauses between tries to open a device that came back: a table of tries made and the
// pause that follows, and a new wait starting from the shortest again.
#include <QTest>
#include <chrono>

#include "ui/port/reconnect_backoff.h"

class ReconnectBackoffTest : public QObject {
  Q_OBJECT

 private slots:
  void thePausesGrowToFiveSeconds_data() {
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("none yet") << 0 << 200;
    QTest::newRow("1") << 1 << 500;
    QTest::newRow("2") << 2 << 1000;
    QTest::newRow("3") << 3 << 2000;
    QTest::newRow("4") << 4 << 5000;
    QTest::newRow("5") << 5 << 5000;
    QTest::newRow("a long wait") << 1000 << 5000;
  }
  void thePausesGrowToFiveSeconds() {
    QFETCH(int, tries);
    QFETCH(int, pauseMs);
    ui::ReconnectBackoff backoff;
    for (int i = 0; i < tries; ++i)
      backoff.CountTry();
    QCOMPARE(backoff.Tries(), tries);
    QCOMPARE(backoff.NextPause().count(), std::chrono::milliseconds(pauseMs).count());
  }

  void aNewWaitStartsFromTheShortest() {
    ui::ReconnectBackoff backoff;
    for (int i = 0; i < 3; ++i)
      backoff.CountTry();
    backoff.Reset();
    QCOMPARE(backoff.Tries(), 0);
    QCOMPARE(backoff.NextPause().count(), 200);
  }
};

QTEST_MAIN(ReconnectBackoffTest)
#include "reconnect_backoff_test.moc"
