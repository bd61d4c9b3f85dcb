// The log's new files, as a table with the test's clock and small size limits: a chunk that
// straddles the limit, midnight during a line, both limits at once, a reconnect in between.
// Every byte is in exactly one file: the files in their order hold exactly the bytes the device
// sent (raw form) or exactly the stamped lines (text form). A write that fails stops the log with
// the bytes that did not reach a file.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/log/log_rig.h"
#include "tests/ui/support/filling_file.h"
#include "ui/log/log_file.h"

namespace {

// Local midnight at the start of 2025-01-03: the events' times count from it.
const qint64 kMidnight = QDateTime(QDate(2025, 1, 3), QTime(0, 0)).toMSecsSinceEpoch();

struct Event {
  char kind;  // 'r' received, 's' sent, 'w' the device went away and came back
  std::string bytes;
  qint64 at = 0;  // ms after kMidnight
};

struct Made {
  QString name;
  QByteArray contents;
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Event>)
Q_DECLARE_METATYPE(std::vector<Made>)

class LogRollTest : public QObject {
  Q_OBJECT

 private slots:
  // In the window's terms: the strip and a box say why, and the log leaves the lists.
  void aFileTakenAwayStopsTheLogAndSaysWhy() {
    ui::LogSettings settings;
    settings.MaxBytes = 10;
    settings.Pattern = QStringLiteral("%n");
    ui_test::LogRig rig(settings);
    rig.now = kMidnight;
    rig.log->Start();
    rig.Receive("123456", kMidnight);
    const QString name = rig.log->FileName();
    if (!QDir(rig.folder).removeRecursively()) QSKIP("the system keeps an open file at its name");
    rig.Receive("7890ab", kMidnight + 1);
    QVERIFY(!rig.log->Active());
    QCOMPARE(rig.received.Size(), std::size_t(0));
    QCOMPARE(rig.sent.Size(), std::size_t(0));
    const auto* label = rig.strip.findChild<QLabel*>(QStringLiteral("LogLabel"));
    QVERIFY2(label->text().startsWith(QStringLiteral("日志已停止：文件已被删除或移走")),
             qPrintable(label->text()));
    QTRY_COMPARE(rig.told.size(), 1);
    QVERIFY2(
        rig.told[0].startsWith(QStringLiteral("日志已停止：无法写入文件 %1\n文件已被删除或移走")
                                   .arg(QDir::toNativeSeparators(name))),
        qPrintable(rig.told[0]));
    QVERIFY2(rig.told[0].endsWith(
                 QStringLiteral("\n最后 12 字节未能写入文件。\n 串口和接收区照常工作。")),
             qPrintable(rig.told[0]));
  }

  void filesBeginBetweenChunksAndLines_data() {
    QTest::addColumn<bool>("text");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("atMidnight");
    QTest::addColumn<std::vector<Event>>("events");
    QTest::addColumn<std::vector<Made>>("files");
    using E = std::vector<Event>;
    using F = std::vector<Made>;
    // Raw bytes, a new file at 10 bytes.
    QTest::newRow("raw: a chunk straddling the limit goes whole into the next file")
        << false << 10LL << true << E{{'r', "123456", -5000}, {'r', "7890ab", -4000}}
        << F{{"001_235959.bin", "123456"}, {"002_235956.bin", "7890ab"}};
    QTest::newRow("raw: a chunk that fills the file to the limit stays in it")
        << false << 10LL << true
        << E{{'r', "12345", -5000}, {'r', "67890", -4000}, {'r', "x", -3000}}
        << F{{"001_235959.bin", "1234567890"}, {"002_235957.bin", "x"}};
    QTest::newRow("raw: a chunk larger than the limit has a file of its own")
        << false << 10LL << true
        << E{{'r', "12", -5000}, {'r', "0123456789ABC", -4000}, {'r', "z", -3000}}
        << F{{"001_235959.bin", "12"},
             {"002_235956.bin", "0123456789ABC"},
             {"003_235957.bin", "z"}};
    QTest::newRow("raw: midnight between chunks")
        << false << 0LL << true << E{{'r', "ab", -100}, {'r', "cd", 100}}
        << F{{"001_235959.bin", "ab"}, {"002_000000.bin", "cd"}};
    QTest::newRow("raw: midnight, no daily file asked for")
        << false << 0LL << false << E{{'r', "ab", -100}, {'r', "cd", 100}}
        << F{{"001_235959.bin", "abcd"}};
    QTest::newRow("raw: both limits at once make one new file")
        << false << 10LL << true << E{{'r', "123456789", -100}, {'r', "abc", 100}}
        << F{{"001_235959.bin", "123456789"}, {"002_000000.bin", "abc"}};
    QTest::newRow("raw: a reconnect in between goes on in the same file")
        << false << 10LL << true << E{{'r', "abc", -5000}, {'w', {}, 0}, {'r', "def", -4000}}
        << F{{"001_235959.bin", "abcdef"}};
    QTest::newRow("raw: a reconnect, then the limit")
        << false << 10LL << true << E{{'r', "123456", -5000}, {'w', {}, 0}, {'r', "7890ab", -4000}}
        << F{{"001_235959.bin", "123456"}, {"002_235956.bin", "7890ab"}};
    QTest::newRow("raw: what was sent is left out")
        << false << 0LL << true << E{{'r', "ab", -5000}, {'s', "AT\r\n", -4000}, {'r', "cd", -3000}}
        << F{{"001_235959.bin", "abcd"}};
    // Stamped lines; a stamp takes 33 bytes, 36 with the sent mark.
    QTest::newRow("text: a line that crosses the limit stays whole; the next begins a file")
        << true << 80LL << true
        << E{{'r', "first line\r\n", -5000},
             {'r', "second ", -4987},
             {'r', "half\r\n", -4000},
             {'r', "third\n", -3000}}
        << F{{"001_235959.txt",
              "[2025-01-02 23:59:55.000 +0.000] first line\r\n"
              "[2025-01-02 23:59:55.013 +0.013] second half\r\n"},
             {"002_235957.txt", "[2025-01-02 23:59:57.000 +1.987] third\n"}};
    QTest::newRow("text: midnight during a line leaves the line in the day it began")
        << true << 0LL << true
        << E{{'r', "before mid", -100}, {'r', "night\r\n", 100}, {'r', "after\n", 200}}
        << F{{"001_235959.txt", "[2025-01-02 23:59:59.900 +0.000] before midnight\r\n"},
             {"002_000000.txt", "[2025-01-03 00:00:00.200 +0.300] after\n"}};
    QTest::newRow("text: a CR LF across midnight stays one line end")
        << true << 0LL << true << E{{'r', "a\r", -100}, {'r', "\nb", 100}}
        << F{{"001_235959.txt", "[2025-01-02 23:59:59.900 +0.000] a\r\n"},
             {"002_000000.txt", "[2025-01-03 00:00:00.100 +0.200] b"}};
    QTest::newRow("text: sent data on lines of its own, marked")
        << true << 0LL << false
        << E{{'s', "AT\r\n", -5000}, {'r', "OK\r\n", -4987}, {'r', "partial", -4000},
             {'s', "X", -3990},      {'r', "\n", -3980},     {'s', "a\nb\n", -3000}}
        << F{{"001_235959.txt",
              "[2025-01-02 23:59:55.000 +0.000 TX] AT\r\n"
              "[2025-01-02 23:59:55.013 +0.013] OK\r\n"
              "[2025-01-02 23:59:56.000 +0.987] partial\r\n"
              "[2025-01-02 23:59:56.010 +0.010 TX] X\r\n"
              "[2025-01-02 23:59:56.020 +0.010] \n"
              "[2025-01-02 23:59:57.000 +0.980 TX] a\n"
              "[2025-01-02 23:59:57.000 +0.000 TX] b\n"}};
    QTest::newRow("text: both limits at once make one new file")
        << true << 40LL << true << E{{'r', "0123456789\n", -100}, {'r', "x\n", 100}}
        << F{{"001_235959.txt", "[2025-01-02 23:59:59.900 +0.000] 0123456789\n"},
             {"002_000000.txt", "[2025-01-03 00:00:00.100 +0.200] x\n"}};
    QTest::newRow("text: a reconnect in between goes on with the line")
        << true << 40LL << true << E{{'r', "abc", -5000}, {'w', {}, 0}, {'r', "def\n", -4000}}
        << F{{"001_235959.txt", "[2025-01-02 23:59:55.000 +0.000] abcdef\n"}};
    QTest::newRow("text: a line alone past the limit is cut at the next chunk")
        << true << 40LL << true << E{{'r', std::string(50, 'a'), -5000}, {'r', "more\n", -4000}}
        << F{{"001_235959.txt",
              QByteArray("[2025-01-02 23:59:55.000 +0.000] ") + QByteArray(50, 'a') + "\r\n"},
             {"002_235956.txt", "[2025-01-02 23:59:56.000 +1.000] more\n"}};
    QTest::newRow("text: a sent line begins the next file")
        << true << 40LL << true << E{{'r', "0123456789\n", -5000}, {'s', "AT\r\n", -4000}}
        << F{{"001_235959.txt", "[2025-01-02 23:59:55.000 +0.000] 0123456789\n"},
             {"002_235956.txt", "[2025-01-02 23:59:56.000 +1.000 TX] AT\r\n"}};
  }
  void filesBeginBetweenChunksAndLines() {
    QFETCH(bool, text);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, atMidnight);
    QFETCH(std::vector<Event>, events);
    QFETCH(std::vector<Made>, files);
    ui::LogSettings settings;
    settings.StartWithPort = true;
    settings.Pattern = QStringLiteral("%n_%H%M%S");
    settings.Text = text;
    settings.MaxBytes = maxBytes;
    settings.AtMidnight = atMidnight;
    ui_test::LogRig rig(settings);
    rig.now = kMidnight - 1000;  // the port opens at 23:59:59
    rig.log->PortStateChanged(true, true);
    QVERIFY(rig.log->Active());
    QByteArray received;
    for (const Event& event : events) {
      switch (event.kind) {
        case 'r':
          rig.Receive(event.bytes, kMidnight + event.at);
          received += QByteArray::fromStdString(event.bytes);
          break;
        case 's':
          rig.Send(event.bytes, kMidnight + event.at);
          break;
        default:
          rig.log->PortStateChanged(false, true);  // waiting for the device ...
          rig.log->PortStateChanged(true, true);   // ... and opened again
          QVERIFY(rig.log->Active());
          break;
      }
    }
    // The strip shows the file under way.
    const auto* label = rig.strip.findChild<QLabel*>(QStringLiteral("LogLabel"));
    QVERIFY(label->text().startsWith(QStringLiteral("日志 ") + files.back().name + u'：'));
    rig.log->PortStateChanged(false, false);  // the port closed: the file is written whole
    QVERIFY(!rig.log->Active());

    QStringList names;
    for (const Made& file : files)
      names.append(file.name);
    QCOMPARE(rig.Files(), names);
    QByteArray all;
    for (const Made& file : files) {
      QCOMPARE(rig.Contents(file.name), file.contents);
      all += rig.Contents(file.name);
    }
    if (!text) QCOMPARE(all, received);  // every byte the device sent, in one file each
    QVERIFY(rig.told.isEmpty());
  }

  // A file that fails to be written, or the next that cannot be made, stops the log: what did
  // not reach a file is counted, the bytes of the chunk that waited for the new file with it.
  void aFailureAtARollCountsWhatWasLost_data() {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("secondFails");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<qint64>("unsaved");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("the full file's rest and the next chunk")
        << 5LL << false << "No space left on device" << 11LL << QByteArray("12345");
    QTest::newRow("the next file cannot be made")
        << qint64(1 << 20) << true << "Permission denied" << 8LL << QByteArray("12345678");
  }
  void aFailureAtARollCountsWhatWasLost() {
    QFETCH(qint64, room);
    QFETCH(bool, secondFails);
    QFETCH(QString, reason);
    QFETCH(qint64, unsaved);
    QFETCH(QByteArray, written);
    ui_test::ScratchFolder folder;
    QStringList made;
    ui::LogFile log(nullptr);
    QSignalSpy failed(&log, &ui::LogFile::Failed);
    ui::LogFileMaker maker = [&](const QDateTime&, int& Counter, QString& Name,
                                 QString& Reason) -> std::unique_ptr<QFileDevice> {
      Name = folder.Path() + QStringLiteral("/%1.bin").arg(Counter);
      auto file = std::make_unique<ui_test::FillingFile>(Name, room);
      const bool refused = secondFails && Counter > 1;
      if (refused) Reason = QStringLiteral("Permission denied");
      if (refused || !file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return nullptr;
      made.append(Name);
      return file;
    };
    QVERIFY(log.Start({false, 10, false}, maker, kMidnight));
    log.TakeReceived("12345678", kMidnight);
    log.TakeReceived("abcdefgh", kMidnight + 1);  // a roll: the first file is written whole
    QVERIFY(!log.Active());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0][1].toString(), reason);
    QCOMPARE(failed[0][2].toLongLong(), unsaved);
    QCOMPARE(ui_test::FileContents(made[0]), written);
    QCOMPARE(made.size(), 1);
    log.TakeReceived("more", kMidnight + 2);  // stopped: nothing more is taken
    QCOMPARE(failed.size(), 1);
  }
};

QTEST_MAIN(LogRollTest)
#include "log_roll_test.moc"
