// Capturing received bytes to a file, against a pseudo-terminal device: the raw form holds every
// byte as sent whatever the receive area does (stopped, cleaned, cleared), the shown form what
// the area shows, and a file that cannot be written, or whose folder is removed, stops the
// capture with a message while the port goes on receiving.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/receive_window.h"
#include "tests/ui/support/scratch_folder.h"

namespace {

const QDateTime kStartedAt(QDate(2025, 1, 2), QTime(3, 4, 5));

// A window whose clock stands at kStartedAt.
ui::TFrmMainPlatform StartedAt() {
  ui::TFrmMainPlatform platform;
  platform.SaveClock = [] { return kStartedAt; };
  return platform;
}

QAction* Item(ui::TFrmMain& window, const char* name) {
  QAction* item = window.findChild<QAction*>(QString::fromLatin1(name));
  Q_ASSERT(item);
  return item;
}

QString CaptureStatus(ui::TFrmMain& window) {
  const auto* label = window.findChild<QLabel*>(QStringLiteral("CaptureLabel"));
  return label && label->isVisible() ? label->text() : QString();
}

// The device writes from a thread of its own: the window takes the bytes while the test's
// thread runs its event loop.
class DeviceWriter {
 public:
  DeviceWriter(test_support::PtyPair& device, std::string bytes)
      : thread_([&device, bytes = std::move(bytes), this] {
          ok_ = device.WriteToSlave(bytes, std::chrono::seconds(60));
        }) {}
  ~DeviceWriter() {
    if (thread_.joinable()) thread_.join();
  }
  bool Finish() {
    thread_.join();
    return ok_;
  }

 private:
  bool ok_ = false;
  std::thread thread_;
};

}  // namespace

class CaptureTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

 private slots:
  void init() { watcher_ = std::make_unique<ui_test::ModalWatcher>(); }
  void cleanup() { watcher_.reset(); }

  void rawCaptureHoldsEveryByteWhateverTheAreaDoes() {
#ifdef Q_OS_WIN
    // Wine's serial port takes a trip through its server for every ReadFile, one per byte here
    // (about 0.15 ms): a flood of hundreds of KB takes minutes there (bench/receive_window's
    // "1 byte per read" row).
    QSKIP("a flood of hundreds of KB is too slow through Wine's serial port");
#endif
    ui_test::ReceivingWindow window(StartedAt());
    ui_test::ScratchFolder folder;
    window->edPath.setText(QDir::toNativeSeparators(folder.Path()) + QDir::separator());
    Item(*window, "CaptureForm Raw")->trigger();
    window->cbAutoClean.setChecked(true);
    Item(*window, "StartCapture")->trigger();
    const QString name = folder.Path() + QStringLiteral("/Cap250102030405.bin");
    QVERIFY2(CaptureStatus(*window).startsWith(QStringLiteral("捕获 Cap250102030405.bin：")),
             qPrintable(CaptureStatus(*window)));

    std::string sent = std::string("first\0line\r\n", 12);
    std::mt19937 random(7);
    for (int i = 0; i < 600 * 1024; ++i)
      sent += char(random());
    QTest::mouseClick(&window->btnStopShow, Qt::LeftButton);  // the display stopped meanwhile
    {
      DeviceWriter writer(window.Device(), sent.substr(0, 300 * 1024));
      for (int i = 0; i < 5; ++i) {
        QTest::qWait(20);
        QTest::mouseClick(&window->Button6, Qt::LeftButton);  // and cleared
      }
      QVERIFY(writer.Finish());
    }
    QTest::mouseClick(&window->btnStopShow, Qt::LeftButton);  // shown again, auto-clean at work
    DeviceWriter rest(window.Device(), sent.substr(300 * 1024));
    QVERIFY(ui_test::ShowsRx(*window, qint64(sent.size()), 30000));
    QVERIFY(rest.Finish());
    Item(*window, "StopCapture")->trigger();
    QCOMPARE(CaptureStatus(*window), QString());
    const QByteArray captured = ui_test::FileContents(name);
    QCOMPARE(captured.size(), qsizetype(sent.size()));
    QVERIFY(captured == QByteArray(sent.data(), qsizetype(sent.size())));
    QVERIFY(watcher_->boxes.empty());
  }

  void shownFormHoldsWhatTheAreaShows_data() {
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QByteArray>("captured");
    QTest::newRow("text, zero bytes left out") << false << QByteArray("A B\r\nC");
    QTest::newRow("hexadecimal groups") << true << QByteArray("41 00 20 42 0D 0A 43 ");
  }
  void shownFormHoldsWhatTheAreaShows() {
    QFETCH(bool, hex);
    QFETCH(QByteArray, captured);
    ui_test::ReceivingWindow window(StartedAt());
    ui_test::ScratchFolder folder;
    window->edPath.setText(QDir::toNativeSeparators(folder.Path()) + QDir::separator());
    window->cbRecHex.setChecked(hex);
    Item(*window, "CaptureForm Shown")->trigger();
    Item(*window, "StartCapture")->trigger();
    QVERIFY(window.Device().WriteToSlave(std::string("A\0 B\r\nC", 7)));
    QVERIFY(ui_test::ShowsRx(*window, 7));
    Item(*window, "StopCapture")->trigger();
    QCOMPARE(ui_test::FileContents(folder.Path() + QStringLiteral("/Cap250102030405.txt")),
             captured);
  }

  void aFileThatCannotBeWrittenStopsTheCaptureNotThePort() {
#ifdef Q_OS_WIN
    QSKIP("needs /dev/full, a file that no write fits in");
#endif
    ui::TFrmMainPlatform platform;
    platform.OpenCaptureFile = [](const QString&, const QDateTime&, bool, QString& Name,
                                  QString& Reason) -> std::unique_ptr<QFileDevice> {
      auto full = std::make_unique<QFile>(QStringLiteral("/dev/full"));  // every write: no space
      Name = full->fileName();
      if (!full->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Reason = full->errorString();
        return nullptr;
      }
      return full;
    };
    ui_test::ReceivingWindow window(std::move(platform));
    Item(*window, "StartCapture")->trigger();
    QVERIFY(Item(*window, "StopCapture")->isEnabled());
    QVERIFY(window.Device().WriteToSlave("lost to the capture"));
    QTRY_COMPARE_WITH_TIMEOUT(watcher_->boxes.size(), std::size_t(1), 5000);
    QVERIFY2(watcher_->boxes.front().text.startsWith(
                 QStringLiteral("捕获已停止：无法写入文件 /dev/full\nNo space left on device")),
             qPrintable(watcher_->boxes.front().text));
    // The bytes that went nowhere are told (their count, exact, in capture_file_test.cpp).
    QVERIFY2(watcher_->boxes.front().text.contains(
                 QRegularExpression(QStringLiteral("\n已收到的最后 \\d+ 字节未能写入文件。\n"))),
             qPrintable(watcher_->boxes.front().text));
    QCOMPARE(CaptureStatus(*window), QStringLiteral("捕获已停止：No space left on device"));
    QVERIFY(!Item(*window, "StopCapture")->isEnabled());
    // The port and the area go on.
    QVERIFY(window->Comm1->PortOpen());
    QVERIFY(window.Device().WriteToSlave("!"));
    QVERIFY(ui_test::ShowsRx(*window, 20));
    QVERIFY(window->Memo1.Text().endsWith(QStringLiteral("capture!")));
  }

  // On Linux the writes go on succeeding into the file that nobody can reach any more; the
  // next periodic write finds the name leading nowhere and stops with the reason.
  void aCaptureWhoseFolderIsRemovedStopsAndSaysWhy() {
    ui_test::ScratchFolder scratch;  // goes after the window, whose capture may hold a file
    ui_test::ReceivingWindow window(StartedAt());
    const QString folder = scratch.Path() + QStringLiteral("/COMRec");
    window->edPath.setText(QDir::toNativeSeparators(folder) + QDir::separator());
    Item(*window, "CaptureForm Raw")->trigger();
    Item(*window, "StartCapture")->trigger();
    QVERIFY(window.Device().WriteToSlave("first"));
    QTRY_VERIFY2_WITH_TIMEOUT(CaptureStatus(*window).endsWith(QStringLiteral("：5 bytes")),
                              qPrintable(CaptureStatus(*window)), 5000);
    if (!QDir(folder).removeRecursively()) QSKIP("the system keeps an open file's folder");
    QVERIFY(window.Device().WriteToSlave("second"));
    QTRY_COMPARE_WITH_TIMEOUT(watcher_->boxes.size(), std::size_t(1), 5000);
    const QString name = QDir::toNativeSeparators(folder + QStringLiteral("/Cap250102030405.bin"));
    QVERIFY2(watcher_->boxes.front().text.startsWith(
                 QStringLiteral("捕获已停止：无法写入文件 %1\n文件已被删除或移走（").arg(name)),
             qPrintable(watcher_->boxes.front().text));
    QVERIFY2(CaptureStatus(*window).startsWith(QStringLiteral("捕获已停止：文件已被删除或移走")),
             qPrintable(CaptureStatus(*window)));
    QVERIFY(!Item(*window, "StopCapture")->isEnabled());
    QVERIFY(window->Comm1->PortOpen());
    QVERIFY(ui_test::ShowsRx(*window, 11));
  }

  void aCaptureThatCannotStartSaysWhy() {
    ui_test::ReceivingWindow window;
    ui_test::ScratchFolder folder;
    window->edPath.setText(folder.Path() + QStringLiteral("/missing/deeper/"));
    Item(*window, "StartCapture")->trigger();
    QTRY_COMPARE(watcher_->boxes.size(), std::size_t(1));
    QVERIFY2(watcher_->boxes.front().text.startsWith(QStringLiteral("Cannot create file \"")),
             qPrintable(watcher_->boxes.front().text));
    QVERIFY(!Item(*window, "StopCapture")->isEnabled());
    QCOMPARE(CaptureStatus(*window), QString());
  }
};

QTEST_MAIN(CaptureTest)
#include "capture_test.moc"
