// Finding bytes in the receive log: forward and backward from a place, matches that run across
// a page's end, overlapping matches, and nothing found.
#include <QTest>

#include "ui/receive_area/byte_log.h"
#include "ui/receive_area/byte_search.h"

using ui::ByteLog;

namespace {

constexpr qint64 kPage = ByteLog::kPageSize;

// Filler of dots with the needle "ABC" written at the given places.
ByteLog LogWith(qint64 size, std::initializer_list<qint64> places) {
  QByteArray bytes(size, '.');
  for (const qint64 at : places)
    bytes.replace(at, 3, "ABC");
  ByteLog log;
  log.Append(bytes);
  return log;
}

}  // namespace

class ByteSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void forwardAndBackwardAcrossPages_data() {
    QTest::addColumn<qint64>("from");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<qint64>("found");
    // Matches at 10, across the first page's end (kPage - 1 and kPage - 2 both cross), at
    // kPage + 5 and in the third page.
    QTest::newRow("from the start") << qint64(0) << false << qint64(10);
    QTest::newRow("on the first match") << qint64(10) << false << qint64(10);
    QTest::newRow("past it: the one across the page end") << qint64(11) << false << kPage - 2;
    QTest::newRow("just inside the next page") << kPage << false << kPage + 5;
    QTest::newRow("in the third page") << kPage + 6 << false << 2 * kPage + 100;
    QTest::newRow("past the last") << 2 * kPage + 101 << false << qint64(-1);
    QTest::newRow("back from the end") << 3 * kPage << true << 2 * kPage + 100;
    QTest::newRow("back from the third page's match") << 2 * kPage + 100 << true << kPage + 5;
    QTest::newRow("back over the page end") << kPage + 5 << true << kPage - 2;
    QTest::newRow("back to the first") << kPage - 2 << true << qint64(10);
    QTest::newRow("nothing before the first") << qint64(10) << true << qint64(-1);
  }
  void forwardAndBackwardAcrossPages() {
    QFETCH(qint64, from);
    QFETCH(bool, backward);
    QFETCH(qint64, found);
    const ByteLog log = LogWith(3 * kPage, {10, kPage - 2, kPage + 5, 2 * kPage + 100});
    QCOMPARE(backward ? ui::FindBackward(log, "ABC", from) : ui::FindForward(log, "ABC", from),
             found);
  }

  void overlappingMatchesAndEdges() {
    ByteLog log;
    log.Append("xaaaay");
    QCOMPARE(ui::FindForward(log, "aaa", 0), qint64(1));
    QCOMPARE(ui::FindForward(log, "aaa", 2), qint64(2));
    QCOMPARE(ui::FindForward(log, "aaa", 3), qint64(-1));
    QCOMPARE(ui::FindBackward(log, "aaa", 6), qint64(2));
    QCOMPARE(ui::FindForward(log, "y", 0), qint64(5));  // the last byte
    QCOMPARE(ui::FindForward(log, "", 0), qint64(-1));
    QCOMPARE(ui::FindForward(log, "xaaaayz", 0), qint64(-1));  // longer than the log
    QCOMPARE(ui::FindForward(ByteLog(), "a", 0), qint64(-1));
  }

  // A match wholly at the start of a page is found once, in order, not twice.
  void aMatchRightAtAPageStart() {
    const ByteLog log = LogWith(2 * kPage, {kPage - 3, kPage});
    QCOMPARE(ui::FindForward(log, "ABC", 0), kPage - 3);
    QCOMPARE(ui::FindForward(log, "ABC", kPage - 2), kPage);
    QCOMPARE(ui::FindBackward(log, "ABC", 2 * kPage), kPage);
  }
};

QTEST_APPLESS_MAIN(ByteSearchTest)
#include "byte_search_test.moc"
