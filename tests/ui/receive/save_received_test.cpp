// Saving the receive area: the file's name from the clock, its bytes, the save folder made one
// level deep, failures shown with the system's reason and no file, two saves in one second, and
// the folder picker's answer as the save folder.
#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/receive_window.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/kit/files/folder_picker.h"

namespace {

const QDateTime kSavedAt(QDate(2024, 3, 15), QTime(14, 7, 32));

// A window whose clock stands at `moment`.
ui::TFrmMainPlatform ClockAt(const QDateTime& moment = kSavedAt) {
  ui::TFrmMainPlatform platform;
  platform.SaveClock = [moment] { return moment; };
  return platform;
}

#ifndef Q_OS_WIN
// While it lives, files this process writes cannot grow past `limit` bytes: a write that would
// cross it is cut short and the next one fails (EFBIG), as on a disk that fills up mid-save.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // the failure, not the signal, is wanted
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit cut = previous_;
    cut.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &cut);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousSignal_)(int) = SIG_DFL;
};
#endif

}  // namespace

class SaveReceivedTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

  static QString Folder(const ui_test::ScratchFolder& scratch, const QString& relative = {}) {
    return QDir::toNativeSeparators(scratch.Path() + QLatin1Char('/') + relative) +
           (relative.isEmpty() ? QString() : QString(QDir::separator()));
  }

  void SaveInto(ui_test::ReceivingWindow& window, const QString& folder) {
    window->edPath.setText(folder);
    QTest::mouseClick(&window->Button8, Qt::LeftButton);
  }

 private slots:
  void init() { watcher_ = std::make_unique<ui_test::ModalWatcher>(); }
  void cleanup() { watcher_.reset(); }

  void savesTheAreaByteForByteUnderTheTime_data() {
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<bool>>("hex");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("text") << QList<QByteArray>{"ab\r\n", QByteArray("\xE4\xB8\xAD\xFF", 4)}
                          << QList<bool>{false, false} << QByteArray("ab\r\n\xE4\xB8\xAD\xFF");
    QTest::newRow("hex") << QList<QByteArray>{"AB", "C"} << QList<bool>{true, true}
                         << QByteArray("41 42 43 ");
    QTest::newRow("mixed") << QList<QByteArray>{"x", "y", "z"} << QList<bool>{false, true, false}
                           << QByteArray("x79 z");
    QTest::newRow("empty") << QList<QByteArray>{} << QList<bool>{} << QByteArray();
  }
  void savesTheAreaByteForByteUnderTheTime() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<bool>, hex);
    QFETCH(QByteArray, saved);
    ui_test::ReceivingWindow window(ClockAt());
    ui_test::ScratchFolder scratch;
    for (int i = 0; i < chunks.size(); ++i) {
      window->cbRecHex.setChecked(hex[i]);
      window.Receive(chunks[i]);
    }
    const QString folder = Folder(scratch, QStringLiteral("rec"));  // one level: made
    SaveInto(window, folder);
    const QString name = folder + QStringLiteral("Rec240315140732.txt");
    QCOMPARE(ui_test::FileContents(name), saved);
    QCOMPARE(watcher_->boxes.size(), std::size_t{1});
    QCOMPARE(watcher_->boxes[0].caption, QStringLiteral("信息"));
    QCOMPARE(watcher_->boxes[0].text, name + QStringLiteral("\n\n\t已保存"));
    QCOMPARE(window->Memo1.Bytes(), saved);  // saving leaves the area as it was
  }

  void namesSortInTimeOrder() {
    ui_test::ReceivingWindow window(ClockAt(QDateTime(QDate(2024, 3, 15), QTime(14, 8, 1))));
    ui_test::ScratchFolder scratch;
    const QString folder = Folder(scratch, QStringLiteral("rec"));
    window->edPath.setText(folder);
    QTest::mouseClick(&window->Button8, Qt::LeftButton);
    QVERIFY(QFile::exists(folder + QStringLiteral("Rec240315140801.txt")));
  }

  void twoSavesInOneSecondMakeTwoFiles() {
    ui_test::ReceivingWindow window(ClockAt());
    ui_test::ScratchFolder scratch;
    const QString folder = Folder(scratch, QStringLiteral("rec"));
    window.Receive("first");
    SaveInto(window, folder);
    window.Receive(" second");
    SaveInto(window, folder);
    QCOMPARE(ui_test::FileContents(folder + QStringLiteral("Rec240315140732.txt")),
             QByteArray("first"));
    QCOMPARE(ui_test::FileContents(folder + QStringLiteral("Rec240315140732-1.txt")),
             QByteArray("first second"));
    QCOMPARE(watcher_->boxes.size(), std::size_t{2});
  }

  void failuresShowTheReasonAndLeaveNoFile_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("reason");
    QTest::newRow("two levels missing") << "missing/deeper"
                                        << "No such file or directory";
#ifdef Q_OS_WIN
    QTest::newRow("parent is a file") << "plain.txt/rec" << QString();  // the system's own words
#else
    QTest::newRow("parent is a file") << "plain.txt/rec"
                                      << "Not a directory";
#endif
  }
  void failuresShowTheReasonAndLeaveNoFile() {
    QFETCH(QString, relative);
    QFETCH(QString, reason);
    ui_test::ReceivingWindow window(ClockAt());
    ui_test::ScratchFolder scratch;
    scratch.MakeFile(QStringLiteral("plain.txt"));
    window.Receive("data");
    const QString folder = Folder(scratch, relative);
    SaveInto(window, folder);
    const QString name = folder + QStringLiteral("Rec240315140732.txt");
    QVERIFY(!QFile::exists(name));
    QVERIFY(!QDir(folder).exists());
    QCOMPARE(watcher_->boxes.size(), std::size_t{1});
    QCOMPARE(watcher_->boxes[0].icon, QMessageBox::Critical);
    const QString start = QStringLiteral("Cannot create file \"%1\". ").arg(name);
    if (reason.isEmpty())
      QVERIFY2(watcher_->boxes[0].text.startsWith(start), qPrintable(watcher_->boxes[0].text));
    else
      QCOMPARE(watcher_->boxes[0].text, start + reason + u'.');
    // The program goes on: the next chunk is shown and the next save works.
    window.Receive("!");
    QCOMPARE(window->Memo1.Bytes(), QByteArray("data!"));
    SaveInto(window, Folder(scratch));
    QCOMPARE(ui_test::FileContents(Folder(scratch) + QStringLiteral("Rec240315140732.txt")),
             QByteArray("data!"));
  }

  void aSaveCutShortTellsTheReasonAndTheSize_data() {
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("written");
    // The first write is cut short: without care the reason is lost ("Unknown error").
    QTest::newRow("full after 4 KiB") << qint64(4096) << qint64(4096);
    // Nothing fits: the file is made, and stays, empty.
    QTest::newRow("full at once") << qint64(0) << qint64(0);
  }
  void aSaveCutShortTellsTheReasonAndTheSize() {
#ifdef Q_OS_WIN
    QSKIP("Windows has no per-process file size limit to fill the disk with");
#else
    QFETCH(qint64, limit);
    QFETCH(qint64, written);
    ui_test::ReceivingWindow window(ClockAt());
    window->cbAutoClean.setChecked(false);
    const QByteArray data(10000, 'x');
    window.Receive(data);
    ui_test::ScratchFolder scratch;
    {
      FileSizeLimit full(static_cast<rlim_t>(limit));
      SaveInto(window, Folder(scratch));
    }
    const QString name = Folder(scratch) + QStringLiteral("Rec240315140732.txt");
    QCOMPARE(ui_test::FileContents(name), data.left(written));  // the partly written file stays
    QCOMPARE(watcher_->boxes.size(), std::size_t{1});
    QCOMPARE(watcher_->boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(watcher_->boxes[0].text,
             QStringLiteral("Cannot create file \"%1\". File too large. Only %2 of 10000 bytes "
                            "were written; the file stays as it is.")
                 .arg(name)
                 .arg(written));
#endif
  }

  void aFolderThatCannotBeMadeTellsItsOwnReason() {
#ifdef Q_OS_WIN
    QSKIP("needs /sys, where nobody may make a folder");
#endif
    ui_test::ReceivingWindow window(ClockAt());
    window.Receive("data");
    // Nobody may make a folder in /sys, not even root: the folder's own reason is told, not the
    // open's "No such file or directory" that follows from it.
    const QString folder = QStringLiteral("/sys/rec%1/").arg(QCoreApplication::applicationPid());
    SaveInto(window, folder);
    QCOMPARE(watcher_->boxes.size(), std::size_t{1});
    const QString text = watcher_->boxes[0].text;
    const QString start =
        QStringLiteral("Cannot create file \"%1Rec240315140732.txt\". ").arg(folder);
    QVERIFY2(text == start + QStringLiteral("Operation not permitted.") ||
                 text == start + QStringLiteral("Permission denied."),
             qPrintable(text));
  }

  void thePickedFolderBecomesTheSaveFolder_data() {
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("shown");
    QTest::newRow("folder") << "/var/data"
                            << "/var/data/";
    QTest::newRow("folder with separator") << "/var/data/"
                                           << "/var/data/";
    QTest::newRow("root") << "/"
                          << "/";
  }
  void thePickedFolderBecomesTheSaveFolder() {
    QFETCH(QString, picked);
    QFETCH(QString, shown);
    QString title;
    QWidget* owner = nullptr;
    ui::TFrmMainPlatform platform;
    platform.FolderPicker = [&](QWidget* parent, const QString& caption, const QString&) {
      owner = parent;
      title = caption;
      return picked;
    };
    ui_test::ReceivingWindow window(std::move(platform));
    QTest::mouseClick(&window->Button9, Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("请选择要保存接收数据的目录"));
    QCOMPARE(owner, static_cast<QWidget*>(window.operator->()));
    QCOMPARE(window->edPath.text(), QDir::toNativeSeparators(shown));
  }

  void aCancelledOrNonFolderPickLeavesTheFolder() {
    QString answer;
    const ui::FolderDialog picker = [&](QWidget*, const QString&, const QString&) {
      return answer;
    };
    ui::TFrmMainPlatform platform;
    platform.FolderPicker = picker;
    ui_test::ReceivingWindow window(std::move(platform));
    const QString before = window->edPath.text();
    for (const QString& picked : {QString(), QStringLiteral("relative/path")}) {
      answer = picked;
      QTest::mouseClick(&window->Button9, Qt::LeftButton);
      QCOMPARE(window->edPath.text(), before);
      QString out = QStringLiteral("old");
      QVERIFY(!ui::BrowseForFolder(nullptr, {}, {}, out, picker));
      QCOMPARE(out, QString());
    }
  }

  void aRootFolderIsNotDoubledInThePath() {
    ui::TFrmMainPlatform platform = ClockAt();
    platform.FolderPicker = [](QWidget*, const QString&, const QString&) {
      return QStringLiteral("/");
    };
    ui_test::ReceivingWindow window(std::move(platform));
    QTest::mouseClick(&window->Button9, Qt::LeftButton);
    QCOMPARE(window->edPath.text(), QDir::toNativeSeparators(QStringLiteral("/")));
#ifndef Q_OS_WIN  // no folder at the top of drive Z: is closed to writing under Wine
    // The name is built on the shown folder: one separator between root and file.
    window->edPath.setText(QStringLiteral("/proc/"));  // a root-like folder nobody may write
    QTest::mouseClick(&window->Button8, Qt::LeftButton);
    QCOMPARE(watcher_->boxes.size(), std::size_t{1});
    QVERIFY(watcher_->boxes[0].text.startsWith(
        QStringLiteral("Cannot create file \"/proc/Rec240315140732.txt\".")));
#endif
  }
};

QTEST_MAIN(SaveReceivedTest)
#include "save_received_test.moc"
