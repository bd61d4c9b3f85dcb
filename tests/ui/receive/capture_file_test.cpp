// The capture's file on its own: a disk that fills stops the capture with the count of the
// received bytes that did not reach the file, and a file taken from under its name (its folder
// removed, the file deleted or replaced) stops it with the reason, where the writes themselves
// would go on succeeding.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "tests/ui/support/filling_file.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/receive/capture/capture_file.h"

namespace {

using ui::CaptureFile;
using ui_test::FillingFile;

// The letters run from a to z and begin again every 26 bytes (byte 26 is an "a" once more), so a
// piece lost or written twice shows up when the file is compared with what was sent.
QByteArray Counted(qint64 size) {
  // The array starts with undefined contents, so the loop has to write every byte.
  QByteArray bytes(size, Qt::Uninitialized);
  for (qint64 i = 0; i < size; ++i)
    bytes[i] = char('a' + i % 26);
  return bytes;
}

}  // namespace

// The tests open the file themselves, unbuffered, and hand it to the capture, then read the
// outcome from the one Failed signal: the file's name, the reason and the count of bytes lost.
class CaptureFileTest : public QObject {
  Q_OBJECT

 private slots:
  void aFullDiskTellsTheBytesThatDidNotReachTheFile_data() {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QList<qint64>>("appends");
    QTest::addColumn<qint64>("unsaved");
    constexpr qint64 kWrite = CaptureFile::kWriteBytes;
    QTest::newRow("no room at all, told at the stop") << qint64(0) << QList<qint64>{100} << 100LL;
    QTest::newRow("room for part of a write") << qint64(1000) << QList<qint64>{3000} << 2000LL;
    QTest::newRow("a write fills it, the rest at the stop finds none")
        << kWrite << QList<qint64>{kWrite, 500} << 500LL;
    // The first write fits and leaves room for 100 bytes, so the second loses kWrite - 100. The
    // last 7 come after the failure and are not counted as lost.
    QTest::newRow("cut short in the second of two large writes")
        << kWrite + 100 << QList<qint64>{kWrite, kWrite, 7} << kWrite - 100;
  }
  void aFullDiskTellsTheBytesThatDidNotReachTheFile() {
    QFETCH(qint64, room);
    QFETCH(QList<qint64>, appends);
    QFETCH(qint64, unsaved);
    ui_test::ScratchFolder folder;
    const QString name = folder.Path() + QStringLiteral("/Cap.bin");
    auto file = std::make_unique<FillingFile>(name, room);
    // Without Unbuffered, QFile could accept bytes into its own buffer and report the full disk
    // only later.
    QVERIFY(file->open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    CaptureFile capture(nullptr);
    QSignalSpy failed(&capture, &CaptureFile::Failed);
    capture.Start(std::move(file));
    QByteArray taken;
    for (const qint64 size : appends) {
      const QByteArray bytes = Counted(size);
      // Asked before Append, because the append that runs into the full disk still counts as
      // taken; asked afterwards, its bytes would be missing from the sum.
      if (capture.Active()) taken += bytes;
      capture.Append(bytes);  // after a failure: nothing more is taken
    }
    // Bytes still held are written here, so the failure may come only now; the signals are counted
    // after it.
    capture.Stop();
    QVERIFY(!capture.Active());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0][0].toString(), name);
    QCOMPARE(failed[0][1].toString(), QStringLiteral("No space left on device"));
    QCOMPARE(failed[0][2].toLongLong(), unsaved);
    // What the file holds and what was lost make up every byte taken.
    QCOMPARE(ui_test::FileContents(name), taken.left(room));
    // With 3000 bytes taken and room for 1000, 2000 are unsaved.
    QCOMPARE(taken.size() - room, unsaved);
  }

  void aFileTakenFromUnderItsNameStopsTheCapture_data() {
    QTest::addColumn<QString>("taking");
    QTest::addColumn<QString>("reason");
    // The expected reason breaks off at the open parenthesis, since only the beginning is
    // compared.
    QTest::newRow("its folder removed") << "folder"
                                        << "文件已被删除或移走（";
    QTest::newRow("the file deleted") << "file"
                                      << "文件已被删除或移走（";
    QTest::newRow("another file in its place") << "replaced"
                                               << "文件已被删除或移走，原处现在是另一个文件";
  }
  void aFileTakenFromUnderItsNameStopsTheCapture() {
    QFETCH(QString, taking);
    QFETCH(QString, reason);
    ui_test::ScratchFolder scratch;
    const QString folder = scratch.MakeFolder(QStringLiteral("COMRec"));
    const QString name = folder + QStringLiteral("/Cap.bin");
    auto file = std::make_unique<QFile>(name);
    QVERIFY(file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered));
    CaptureFile capture(nullptr);
    QSignalSpy failed(&capture, &CaptureFile::Failed);
    QSignalSpy flushed(&capture, &CaptureFile::Flushed);
    capture.Start(std::move(file));
    // Exactly kWriteBytes goes out within Append, so Flushed is counted without a Stop or an event
    // loop.
    capture.Append(Counted(CaptureFile::kWriteBytes));  // one write while the file stands
    QCOMPARE(flushed.size(), 1);
    QCOMPARE(ui_test::FileContents(name).size(), CaptureFile::kWriteBytes);

    bool taken = false;
    if (taking == QStringLiteral("folder")) {
      taken = QDir(folder).removeRecursively();
    } else if (taking == QStringLiteral("file")) {
      taken = QFile::remove(name);
    } else {
      const QString newcomer = scratch.MakeFile(QStringLiteral("newcomer.bin"));
      // QFile::rename does not overwrite, so the old file must go first.
      taken = QFile::remove(name) && QFile::rename(newcomer, name);
    }
    // Windows lets nobody delete or replace a file that is open for writing.
    if (!taken) QSKIP("the system keeps an open file at its name");

    capture.Append("after");
    QVERIFY(!capture.Stop());
    QVERIFY(!capture.Active());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0][0].toString(), name);
    QVERIFY2(failed[0][1].toString().startsWith(reason), qPrintable(failed[0][1].toString()));
    QCOMPARE(failed[0][2].toLongLong(), 5LL);  // "after" went nowhere
    // Still the one from before the file was taken: the failed write announces no flush.
    QCOMPARE(flushed.size(), 1);
  }

  void aFileWhoseNameLeadsNowhereFailsAtTheStart() {
    ui_test::ScratchFolder scratch;
    const QString name = scratch.Path() + QStringLiteral("/Cap.bin");
    auto file = std::make_unique<QFile>(name);
    QVERIFY(file->open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    if (!QFile::remove(name)) QSKIP("the system keeps an open file at its name");
    CaptureFile capture(nullptr);
    // The spy must be connected before Start, which itself emits Failed here, with nothing
    // appended.
    QSignalSpy failed(&capture, &CaptureFile::Failed);
    capture.Start(std::move(file));
    QVERIFY(!capture.Active());
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed[0][1].toString().startsWith(QStringLiteral("文件已被删除或移走（")));
  }
};

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(CaptureFileTest)
#include "capture_file_test.moc"
