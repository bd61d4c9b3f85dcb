// The plot's series and how they are fed: lines cut from chunks at CR, LF or CR LF with their
// first byte's read time, the store held to its window and its hard cap (its memory flat however
// long lines come), and the reduction of the points in view to pixel columns against a plain
// computation of the same.
#include <QTest>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ui/plot/plot_columns.h"
#include "ui/plot/plot_feed.h"
#include "ui/plot/plot_series.h"

namespace {

struct Chunk {
  QByteArray bytes;
  qint64 readTime;
};

// Each series' points as "name line@time=value".
QStringList Points(const ui::PlotSeriesStore& store) {
  QStringList points;
  for (const ui::PlotSeries& series : store.Series())
    for (std::size_t i = 0; i < series.points.Size(); ++i) {
      const ui::PlotPoint& point = series.points[i];
      points << QStringLiteral("%1 %2@%3=%4")
                    .arg(series.name)
                    .arg(point.line)
                    .arg(point.time)
                    .arg(point.value);
    }
  return points;
}

std::vector<ui::PlotValue> Values(std::initializer_list<double> values) {
  std::vector<ui::PlotValue> read;
  int column = 0;
  for (const double value : values)
    read.push_back({{}, ++column, value});
  return read;
}

// The plain way: every point looked at for every column.
std::vector<ui::PlotColumn> PlainColumns(const std::vector<ui::PlotPoint>& points, double x0,
                                         double x1, int width) {
  std::vector<ui::PlotColumn> columns;
  for (int c = 0; c < width; ++c) {
    bool any = false;
    ui::PlotColumn column{c, 0, 0, 0, 0};
    for (const ui::PlotPoint& point : points) {
      const double x = point.time;
      if (x < x0 || x > x1) continue;
      const int at =
          x == x1 ? width - 1 : static_cast<int>(std::floor((x - x0) / (x1 - x0) * width));
      if (at != c) continue;
      if (!any) {
        column.first = column.min = column.max = point.value;
        any = true;
      }
      column.last = point.value;
      column.min = std::min(column.min, point.value);
      column.max = std::max(column.max, point.value);
    }
    if (any) columns.push_back(column);
  }
  return columns;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<Chunk>)

class PlotSeriesTest : public QObject {
  Q_OBJECT

 private slots:
  void linesAreCutFromChunks_data() {
    QTest::addColumn<std::vector<Chunk>>("chunks");
    QTest::addColumn<QStringList>("points");
    QTest::newRow("a line cut between two chunks: its first byte's time")
        << std::vector<Chunk>{{"a:1", 100}, {"0 b:2\r\n", 150}}
        << QStringList{"a 1@100=10", "b 1@100=2"};
    QTest::newRow("CR, LF and CR LF each end one line")
        << std::vector<Chunk>{{"1\r2\n3\r\n4", 10}, {"\n", 20}}
        << QStringList{"列1 1@10=1", "列1 2@10=2", "列1 3@10=3", "列1 4@10=4"};
    QTest::newRow("a line ends in the chunk where the next starts")
        << std::vector<Chunk>{{"5", 1}, {"\r", 2}, {"\n6", 3}, {"\n", 4}}
        << QStringList{"列1 1@1=5", "列1 2@3=6"};
    QTest::newRow("a line without numbers counts but gives no point")
        << std::vector<Chunk>{{"hello\n7\n", 5}} << QStringList{"列1 2@5=7"};
    QTest::newRow("a byte at a time")
        << std::vector<Chunk>{{"x", 1}, {":", 2}, {"8", 3}, {"\n", 4}} << QStringList{"x 1@1=8"};
    QTest::newRow("a line over 4 KiB is let go, the next is read")
        << std::vector<Chunk>{{QByteArray(3000, '1'), 1}, {QByteArray(3000, '2'), 2}, {"\n9\n", 3}}
        << QStringList{"列1 2@3=9"};
  }
  void linesAreCutFromChunks() {
    QFETCH(std::vector<Chunk>, chunks);
    QFETCH(QStringList, points);
    ui::PlotSeriesStore store;
    ui::PlotFeed feed(store);
    for (const Chunk& chunk : chunks)
      feed.TakeReceived(chunk.bytes, chunk.readTime);
    QCOMPARE(Points(store), points);
  }

  void aWindowOfSecondsKeepsTheLastSecondsAndItsMemoryStaysFlat() {
    ui::PlotSeriesStore store;
    store.SetWindow({ui::PlotWindowSpan::Unit::Seconds, 10});
    const std::vector<ui::PlotValue> eight = Values({1, 2, 3, 4, 5, 6, 7, 8});
    std::size_t heldAt20s = 0;
    // A minute of 1,000 lines a second, eight series each.
    for (qint64 line = 1; line <= 60'000; ++line) {
      store.Add(line, 1e6 + static_cast<double>(line), eight);
      if (line == 20'000) heldAt20s = store.HeldBytes();
    }
    QCOMPARE(store.Series().size(), std::size_t{8});
    for (const ui::PlotSeries& series : store.Series()) {
      QCOMPARE(series.points.Size(), std::size_t{10'001});  // 10 s at 1 ms, both ends kept
      QCOMPARE(series.points.Front().line, qint64{50'000});
      QCOMPARE(series.points.Back().line, qint64{60'000});
    }
    QCOMPARE(store.HeldBytes(), heldAt20s);
  }

  void aWindowOfLinesKeepsTheLastLines() {
    ui::PlotSeriesStore store;
    store.SetWindow({ui::PlotWindowSpan::Unit::Lines, 100});
    for (qint64 line = 1; line <= 1000; ++line)
      // The second series comes on every other line only.
      store.Add(line, 0, line % 2 == 0 ? Values({1, 2}) : Values({1}));
    QCOMPARE(store.Series()[0].points.Size(), std::size_t{100});
    QCOMPARE(store.Series()[0].points.Front().line, qint64{901});
    QCOMPARE(store.Series()[1].points.Size(), std::size_t{50});
    // A shorter window lets the oldest go at once.
    store.SetWindow({ui::PlotWindowSpan::Unit::Lines, 10});
    QCOMPARE(store.Series()[0].points.Size(), std::size_t{10});
    QCOMPARE(store.Series()[0].points.Front().line, qint64{991});
  }

  void theHardCapHoldsAWindowThatWouldTakeMore() {
    ui::PlotSeriesStore store(500);
    store.SetWindow({ui::PlotWindowSpan::Unit::Seconds, 1000});
    for (qint64 line = 1; line <= 5000; ++line)
      store.Add(line, static_cast<double>(line), Values({static_cast<double>(line)}));
    const ui::PlotRing& points = store.Series()[0].points;
    QCOMPARE(points.Size(), std::size_t{500});
    // In order across the ring's wrap, the newest kept.
    for (std::size_t i = 0; i < points.Size(); ++i)
      QCOMPARE(points[i].value, static_cast<double>(4501 + i));
    QVERIFY(store.HeldBytes() <= 500 * sizeof(ui::PlotPoint) * 2);
  }

  void sixteenSeriesAtMostAndTimeNeverGoesBack() {
    ui::PlotSeriesStore store;
    std::vector<ui::PlotValue> many;
    for (int i = 1; i <= 20; ++i)
      many.push_back({{}, i, static_cast<double>(i)});
    store.Add(1, 5000, many);
    QCOMPARE(store.Series().size(), std::size_t{16});
    QCOMPARE(store.Series().back().name, QStringLiteral("列16"));
    store.Add(2, 4000, Values({1}));  // the clock was set back
    QCOMPARE(store.Series()[0].points.Back().time, 5000.0);
  }

  void reductionMatchesThePlainComputation() {
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
      // A ring that has wrapped, with runs of equal times (lines read together).
      ui::PlotRing ring(700);
      std::vector<ui::PlotPoint> all;
      double time = 0;
      for (int i = 0; i < 1000; ++i) {
        if (random() % 3 != 0) time += (random() % 100) / 10.0;
        const ui::PlotPoint point{i, time, std::uniform_real_distribution<double>(-50, 50)(random)};
        ring.Push(point);
        all.push_back(point);
      }
      const std::vector<ui::PlotPoint> kept(all.end() - 700, all.end());
      const double first = kept.front().time;
      const double last = kept.back().time;
      // Views inside, across either end, and wider than the points.
      const double x0 =
          first + std::uniform_real_distribution<double>(-0.2, 0.8)(random) * (last - first);
      const double x1 =
          x0 + std::uniform_real_distribution<double>(0.01, 1.2)(random) * (last - first);
      const int width = 1 + static_cast<int>(random() % 1500);  // fewer and more than the points
      std::vector<ui::PlotColumn> columns;
      ui::ReducePlotColumns(ring, ui::PlotAxis::Time, x0, x1, width, columns);
      std::vector<ui::PlotColumn> inside;
      for (const ui::PlotColumn& column : columns)
        if (column.column >= 0 && column.column < width) inside.push_back(column);
      const std::vector<ui::PlotColumn> plain = PlainColumns(kept, x0, x1, width);
      QCOMPARE(inside.size(), plain.size());
      for (std::size_t i = 0; i < plain.size(); ++i) {
        QCOMPARE(inside[i].column, plain[i].column);
        QCOMPARE(inside[i].first, plain[i].first);
        QCOMPARE(inside[i].last, plain[i].last);
        QCOMPARE(inside[i].min, plain[i].min);
        QCOMPARE(inside[i].max, plain[i].max);
      }
      // The curve runs on to the edges: the nearest point outside on each side is there.
      const auto before = std::find_if(kept.rbegin(), kept.rend(),
                                       [&](const ui::PlotPoint& p) { return p.time < x0; });
      if (before != kept.rend()) {
        QVERIFY(columns.front().column < 0);
        QCOMPARE(columns.front().last, before->value);
      }
      const auto after = std::find_if(kept.begin(), kept.end(),
                                      [&](const ui::PlotPoint& p) { return p.time > x1; });
      if (after != kept.end()) {
        QVERIFY(columns.back().column >= width);
        QCOMPARE(columns.back().first, after->value);
      }
    }
  }
};

QTEST_GUILESS_MAIN(PlotSeriesTest)
#include "plot_series_test.moc"
