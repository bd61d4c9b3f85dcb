// Keeping the log's folder to N files or N days: only the log's own files of its pattern are
// removed, oldest first, never the file under way, never a file it did not write (even one whose
// name fits the pattern).
#include <QFile>
#include <QTest>
#include <vector>

#include "tests/ui/support/scratch_folder.h"
#include "ui/log/log_keeping.h"
#include "ui/log/log_name_pattern.h"

namespace {

const QDateTime kNow(QDate(2025, 1, 10), QTime(12, 0));

struct Standing {
  QString name;
  double daysAgo;  // last written
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Standing>)

class LogKeepingTest : public QObject {
  Q_OBJECT

 private slots:
  void theOldestBeyondTheLimitsGo_data() {
    QTest::addColumn<std::vector<Standing>>("made");  // oldest first; the last is under way
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("removed");
    using S = std::vector<Standing>;
    const S four = {{"log_001.txt", 4}, {"log_002.txt", 3}, {"log_003.txt", 2}, {"log_004.txt", 0}};
    QTest::newRow("no limit: nothing") << four << 0 << 0 << QStringList{};
    QTest::newRow("at most 2 files: the two oldest, oldest first")
        << four << 2 << 0 << QStringList{"log_001.txt", "log_002.txt"};
    QTest::newRow("as many as the limit: nothing") << four << 4 << 0 << QStringList{};
    QTest::newRow("at most 1 file: all but the one under way")
        << four << 1 << 0 << QStringList{"log_001.txt", "log_002.txt", "log_003.txt"};
    QTest::newRow("at most 2 days: those written before")
        << four << 0 << 2 << QStringList{"log_001.txt", "log_002.txt"};
    QTest::newRow("both: either rule removes") << four << 3 << 3 << QStringList{"log_001.txt"};
    QTest::newRow("both, each removing its own")
        << S{{"log_001.txt", 1}, {"log_002.txt", 5}, {"log_003.txt", 0.5}, {"log_004.txt", 0}} << 3
        << 2 << QStringList{"log_001.txt", "log_002.txt"};
    QTest::newRow("names of another pattern neither count nor go")
        << S{{"notes.txt", 9}, {"log_001.txt", 4}, {"log_1.txt", 9}, {"log_002.txt", 0}} << 1 << 0
        << QStringList{"log_001.txt"};
    QTest::newRow("the file under way stays, however old")
        << S{{"log_001.txt", 9}, {"log_002.txt", 8}} << 0 << 1 << QStringList{"log_001.txt"};
  }
  void theOldestBeyondTheLimitsGo() {
    QFETCH(std::vector<Standing>, made);
    QFETCH(int, files);
    QFETCH(int, days);
    QFETCH(QStringList, removed);
    std::vector<ui::MadeFile> standing;
    for (const Standing& file : made)
      standing.push_back(
          {QStringLiteral("/logs/") + file.name, kNow.addSecs(qint64(-file.daysAgo * 24 * 3600))});
    QStringList expected;
    for (const QString& name : removed)
      expected.append(QStringLiteral("/logs/") + name);
    const QRegularExpression pattern = ui::LogNameMatcher(QStringLiteral("log_%n"), ".txt");
    QCOMPARE(ui::FilesToRemove(standing, pattern, standing.back().Name, {files, days}, kNow),
             expected);
  }

  // On a folder: files the log did not make stay, even those whose names fit its pattern (a
  // capture's: the default pattern gives the capture's names); those it made go, oldest first.
  void onlyTheLogsOwnFilesAreRemoved() {
    ui_test::ScratchFolder folder;
    ui_test::ScratchFolder config;
    ui::SettingsStore settings(config.Path() + QStringLiteral("/settings.ini"));
    ui::MadeLogFiles made(settings);
    const QRegularExpression pattern = ui::LogNameMatcher(ui::kDefaultLogPattern, ".bin");
    const QString capture = folder.MakeFile(QStringLiteral("Cap250101000000.bin"), "capture");
    const QString theirs = folder.MakeFile(QStringLiteral("readme.bin"), "theirs");
    const ui::LogLimits limits{2, 0};
    QStringList logs;
    for (int i = 1; i <= 4; ++i) {
      logs.append(folder.MakeFile(QStringLiteral("Cap2501100000%1.bin").arg(i, 2, 10, QChar('0'))));
      const QStringList removed = made.Began(logs.back(), pattern, limits, kNow);
      QCOMPARE(removed, i > 2 ? QStringList{logs[i - 3]} : QStringList{});
    }
    QVERIFY(!QFile::exists(logs[0]) && !QFile::exists(logs[1]));
    QVERIFY(QFile::exists(logs[2]) && QFile::exists(logs[3]));
    QCOMPARE(ui_test::FileContents(capture), QByteArray("capture"));
    QCOMPARE(ui_test::FileContents(theirs), QByteArray("theirs"));
    // The record holds the files that stand, and goes with the limits.
    QCOMPARE(settings.Value(QStringLiteral("log/made")).toStringList(),
             (QStringList{logs[2], logs[3]}));
    const QString next = folder.MakeFile(QStringLiteral("Cap250110000005.bin"));
    QCOMPARE(made.Began(next, pattern, {}, kNow), QStringList{});
    QCOMPARE(settings.Value(QStringLiteral("log/made")).toStringList(), QStringList{});
    QVERIFY(QFile::exists(logs[2]) && QFile::exists(logs[3]));
  }
};

QTEST_GUILESS_MAIN(LogKeepingTest)
#include "log_keeping_test.moc"
