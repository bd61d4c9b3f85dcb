// Timestamps in the receive area: the test hands chunks to Comm1 as its receive worker does,
// each with the time its read completed, and reads what the area shows. A line gets its first
// byte's time however many chunks it comes in; in hexadecimal mode a gap longer than the packet
// gap starts a new stamped line; the option and the gap are kept across a restart.
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/support/receive_window.h"

namespace {

// A moment of local time, so that the stamps read the same in any time zone.
const qint64 kStart = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 600)).toMSecsSinceEpoch();

struct Chunk {
  std::string bytes;
  qint64 afterMs;  // after kStart
};

void Deliver(ui::TFrmMain& window, const std::vector<Chunk>& chunks) {
  for (const Chunk& chunk : chunks)
    ui_test::DeliverRead(window, chunk.bytes, kStart + chunk.afterMs);
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<Chunk>)

class TimestampsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { qputenv("XDG_CONFIG_HOME", scratch_.Path().toUtf8()); }

  void eachLineHasItsFirstBytesTime_data() {
    QTest::addColumn<bool>("hex");
    QTest::addColumn<std::vector<Chunk>>("chunks");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a line in three chunks: one stamp, the first's")
        << false << std::vector<Chunk>{{"ab", 0}, {"c", 40}, {"d\r\n", 90}}
        << "[03:04:05.600] abcd\r\n";
    QTest::newRow("CR, LF and CR LF end lines; the LF of a CR LF starts none")
        << false << std::vector<Chunk>{{"a\r", 0}, {"\nb\n", 5}, {"c\rd", 1400}}
        << "[03:04:05.600] a\r\n[03:04:05.605] b\n[03:04:07.000] c\r[03:04:07.000] d";
    QTest::newRow("each second's own clock, also when the time goes back")
        << false << std::vector<Chunk>{{"a\n", 399}, {"b\n", 400}, {"c\n", 3999}, {"d\n", -601}}
        << "[03:04:05.999] a\n[03:04:06.000] b\n[03:04:09.599] c\n[03:04:04.999] d\n";
    QTest::newRow("zero bytes left out, as without stamps")
        << false << std::vector<Chunk>{{std::string("x\0y\n", 4), 0}, {std::string("\0z", 2), 1}}
        << "[03:04:05.600] xy\n[03:04:05.601] z";
    QTest::newRow("hex: gaps over 20 ms start stamped lines")
        << true
        << std::vector<Chunk>{{"\x01\x02", 0},
                              {"\x03", 20},
                              {"\x04", 41},
                              {"\x05", 45},
                              {"\x06", 400}}
        << "[03:04:05.600] 01 02 03 \r\n[03:04:05.641] 04 05 \r\n[03:04:06.000] 06 ";
  }
  void eachLineHasItsFirstBytesTime() {
    QFETCH(bool, hex);
    QFETCH(std::vector<Chunk>, chunks);
    QFETCH(QString, shown);
    ui_test::ReceivingWindow window;
    window->cbAutoClean.setChecked(false);
    window->cbRecHex.setChecked(hex);
    window->findChild<QAction*>(QStringLiteral("Timestamps"))->setChecked(true);
    Deliver(*window, chunks);
    QCOMPARE(window->Memo1.Text(), shown);
  }

  // Auto-clean clears the area in the middle of a line: the line's part at the top of the
  // cleared area starts with its stamp, before the half character the clean kept; a chunk that
  // starts a line or a packet of its own brings its own stamp.
  void aLineCutByAutoCleanKeepsItsStamp_data() {
    QTest::addColumn<bool>("hex");
    QTest::addColumn<std::vector<Chunk>>("chunks");
    QTest::addColumn<QString>("shown");
    std::vector<Chunk> lines;
    for (int i = 0; i < 50; ++i)
      lines.push_back({"line\n", 10 * i});
    const auto after = [&](std::vector<Chunk> more) {
      std::vector<Chunk> all = lines;
      all.insert(all.end(), more.begin(), more.end());
      return all;
    };
    QTest::newRow("text: the line goes on")
        << false << after({{"half", 1000}, {" more\r\n", 1500}, {"next", 1600}})
        << "[03:04:06.600]  more\r\n[03:04:07.200] next";
    QTest::newRow("text: a character split across the clean")
        << false << after({{"half\xE4", 1000}, {"\xB8\xAD more", 1500}})
        << QStringLiteral("[03:04:06.600] 中 more");
    QTest::newRow("text: the clean falls between lines")
        << false << after({{"last\r\n", 1000}, {"new", 1500}}) << "[03:04:07.100] new";
    std::vector<Chunk> packets;
    for (int i = 0; i < 51; ++i)
      packets.push_back({"\x01", 100 * i});
    QTest::newRow("hex: the packet goes on") << true << [&] {
      std::vector<Chunk> all = packets;
      all.push_back({"\x02", 5010});
      return all;
    }() << "[03:04:10.600] 02 ";
    QTest::newRow("hex: a new packet") << true << [&] {
      std::vector<Chunk> all = packets;
      all.push_back({"\x02", 5100});
      return all;
    }() << "[03:04:10.700] 02 ";
  }
  void aLineCutByAutoCleanKeepsItsStamp() {
    QFETCH(bool, hex);
    QFETCH(std::vector<Chunk>, chunks);
    QFETCH(QString, shown);
    ui_test::ReceivingWindow window;
    window->findChild<QAction*>(QStringLiteral("Encoding UTF-8"))->trigger();
    window->cbAutoClean.setChecked(true);
    window->cbRecHex.setChecked(hex);
    window->findChild<QAction*>(QStringLiteral("Timestamps"))->setChecked(true);
    Deliver(*window, chunks);
    QCOMPARE(window->Memo1.Text(), shown);
    window->findChild<QAction*>(QStringLiteral("Encoding System"))->trigger();
  }

  // 时间戳显示间隔: each stamp says how long after the stamp before it its line came, also the
  // first line after auto-clean cut one (its own gap, not one from itself), and a packet.
  void theGapSinceTheLineBeforeStandsBesideTheTime_data() {
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("autoClean");
    QTest::addColumn<std::vector<Chunk>>("chunks");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the first line's gap is nought; a line in chunks counts from its first")
        << false << false
        << std::vector<Chunk>{{"a\r\n", 0}, {"b", 13}, {"c\n", 900}, {"d\n", 2913}}
        << "[03:04:05.600 +0.000] a\r\n[03:04:05.613 +0.013] bc\n[03:04:08.513 +2.900] d\n";
    QTest::newRow("lines of one chunk share its time")
        << false << false << std::vector<Chunk>{{"a\n", 0}, {"b\nc\n", 5}}
        << "[03:04:05.600 +0.000] a\n[03:04:05.605 +0.005] b\n[03:04:05.605 +0.000] c\n";
    QTest::newRow("a time that goes back shows a negative gap")
        << false << false << std::vector<Chunk>{{"a\n", 1000}, {"b\n", 750}}
        << "[03:04:06.600 +0.000] a\n[03:04:06.350 -0.250] b\n";
    QTest::newRow("hex: packets") << true << false
                                  << std::vector<Chunk>{{"\x01", 0}, {"\x02", 10}, {"\x03", 1234}}
                                  << "[03:04:05.600 +0.000] 01 02 \r\n[03:04:06.834 +1.234] 03 ";
    std::vector<Chunk> cut;
    for (int i = 0; i < 50; ++i)
      cut.push_back({"line\n", 10 * i});
    cut.push_back({"half", 1000});
    cut.push_back({" more\n", 1500});
    QTest::newRow("a line cut by auto-clean keeps its own gap")
        << false << true << cut << "[03:04:06.600 +0.510]  more\n";
  }
  void theGapSinceTheLineBeforeStandsBesideTheTime() {
    QFETCH(bool, hex);
    QFETCH(bool, autoClean);
    QFETCH(std::vector<Chunk>, chunks);
    QFETCH(QString, shown);
    ui_test::ReceivingWindow window;
    window->cbAutoClean.setChecked(autoClean);
    window->cbRecHex.setChecked(hex);
    window->findChild<QAction*>(QStringLiteral("Timestamps"))->setChecked(true);
    window->findChild<QAction*>(QStringLiteral("StampGap"))->setChecked(true);
    Deliver(*window, chunks);
    QCOMPARE(window->Memo1.Text(), shown);
    window->findChild<QAction*>(QStringLiteral("StampGap"))->setChecked(false);
  }

  void theGapAndTheOptionAreKeptAndOffMeansNoStamps() {
    {
      ui_test::ReceivingWindow window;
      window->findChild<QAction*>(QStringLiteral("Timestamps"))->setChecked(true);
      window->ViewFeature.SetPacketGap(100);
    }
    ui_test::ReceivingWindow window;
    auto* stamps = window->findChild<QAction*>(QStringLiteral("Timestamps"));
    QVERIFY(stamps->isChecked());
    QCOMPARE(window->findChild<QAction*>(QStringLiteral("PacketGap"))->text(),
             QStringLiteral("十六进制分包间隔：100 ms…"));
    window->cbRecHex.setChecked(true);
    Deliver(*window, {{"\x0A", 0}, {"\x0B", 90}, {"\x0C", 191}});
    QCOMPARE(window->Memo1.Text(), QStringLiteral("[03:04:05.600] 0A 0B \r\n[03:04:05.791] 0C "));
    // Off: the bytes as always, the area's bytes saved as they came.
    stamps->setChecked(false);
    QTest::mouseClick(&window->Button6, Qt::LeftButton);
    window->cbRecHex.setChecked(false);
    Deliver(*window, {{"plain\r\n", 0}});
    QCOMPARE(window->Memo1.Bytes(), QByteArray("plain\r\n"));
    // On again after a clear: the next line is stamped at once.
    stamps->setChecked(true);
    QTest::mouseClick(&window->Button6, Qt::LeftButton);
    Deliver(*window, {{"x", 7}});
    QCOMPARE(window->Memo1.Text(), QStringLiteral("[03:04:05.607] x"));
  }

 private:
  ui_test::ScratchFolder scratch_;
};

QTEST_MAIN(TimestampsTest)
#include "timestamps_test.moc"
