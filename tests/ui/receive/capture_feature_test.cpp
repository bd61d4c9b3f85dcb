// The capture on its own, over a consumers' list, a display and a menu of its own: while it runs
// it takes what its form says (every chunk, or what the area shows), and it leaves the list and
// the display when the user stops it, when its file fails, when another capture replaces it and
// when it goes; the form is kept and names the file; a file that cannot be made is told.
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <limits>
#include <memory>
#include <vector>

#include "tests/ui/support/filling_file.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/receive/capture/capture.h"

namespace {

const QDateTime kStartedAt(QDate(2025, 1, 2), QTime(3, 4, 5));

struct Told {
  QString caption;
  QString text;
};

// What the capture is asked to make its file with.
struct Asked {
  QString folder;
  QDateTime at;
  bool raw = true;
};

// A capture with everything it works with, made with the form kept as `keptForm`; its files are
// made in a scratch folder with room for `fileRoom` bytes each.
class CaptureRig {
 public:
  explicit CaptureRig(qint64 fileRoom = std::numeric_limits<qint64>::max(),
                      const QVariant& keptForm = {})
      : room(fileRoom), settings(scratch.Path() + QStringLiteral("/settings.ini")) {
    if (keptForm.isValid()) settings.SetValue(QStringLiteral("capture/form"), keptForm);
    received.Add(display);  // the area's feed comes first, as in the window
    ui::CaptureWindow window;
    window.SaveFolder = [this] { return folder; };
    window.Clock = [] { return kStartedAt; };
    window.OpenFile = [this](const QString& Folder, const QDateTime& At, bool Raw, QString& Name,
                             QString& Reason) -> std::unique_ptr<QFileDevice> {
      asked.push_back({Folder, At, Raw});
      Name = scratch.Path() + QStringLiteral("/Cap%1%2")
                                  .arg(files.size())
                                  .arg(Raw ? QStringLiteral(".bin") : QStringLiteral(".txt"));
      if (openFails) {
        Reason = QStringLiteral("Permission denied");
        return nullptr;
      }
      auto file = std::make_unique<ui_test::FillingFile>(Name, room);
      if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return nullptr;
      files.push_back(Name);
      return file;
    };
    window.MessageBox = [this](const QString& Text, const QString& Caption, QMessageBox::Icon) {
      boxes.push_back({Caption, Text});
    };
    window.ErrorBox = [this](const QString& Text) { errors.push_back(Text); };
    capture = std::make_unique<ui::Capture>(settings, menu, strip, received, display,
                                            std::move(window), nullptr);
  }

  QAction* Item(const QString& name) const {
    for (QAction* item : menu.actions())
      if (item->objectName() == name) return item;
    qFatal("no item %s", qPrintable(name));
  }
  QString Status() const {
    const auto* label = strip.findChild<QLabel*>(QStringLiteral("CaptureLabel"));
    return label && !label->isHidden() ? label->text() : QString();
  }
  void Receive(const QByteArray& chunk) { received.Hand(QByteArrayView(chunk), qint64(0)); }

  ui_test::ScratchFolder scratch;
  qint64 room;
  bool openFails = false;
  QString folder = QStringLiteral("/the/save/folder/");
  ui::SettingsStore settings;
  QMenu menu;
  QStatusBar strip;
  ui::TReceiveLogView area;
  bool shown = true;  // the window's 停止显示 switch
  ui::ReceiveDisplay display{area, shown};
  ui::ReceivedConsumers received;
  std::vector<Asked> asked;
  QStringList files;  // made, in order
  std::vector<Told> boxes;
  QStringList errors;
  std::unique_ptr<ui::Capture> capture;  // last: goes before the strip that holds its label
};

}  // namespace

class CaptureFeatureTest : public QObject {
  Q_OBJECT

 private slots:
  void aCaptureTakesWhatItsFormSaysAndLeavesAtTheStop_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QByteArray>("captured");
    QTest::addColumn<int>("consumersWhileRunning");
    const QByteArray sent("A\0B\r\nC", 6);
    QTest::newRow("raw, every chunk as it came") << "CaptureForm Raw" << false << sent << 2;
    QTest::newRow("raw, whatever the area shows") << "CaptureForm Raw" << true << sent << 2;
    QTest::newRow("shown text, zero bytes left out")
        << "CaptureForm Shown" << false << QByteArray("AB\r\nC") << 1;
    QTest::newRow("shown hexadecimal groups")
        << "CaptureForm Shown" << true << QByteArray("41 00 42 0D 0A 43 ") << 1;
  }
  void aCaptureTakesWhatItsFormSaysAndLeavesAtTheStop() {
    QFETCH(QString, form);
    QFETCH(bool, hex);
    QFETCH(QByteArray, captured);
    QFETCH(int, consumersWhileRunning);
    CaptureRig rig;
    rig.display.SetHex(hex);
    rig.Item(form)->trigger();
    QVERIFY(!rig.Item(QStringLiteral("StopCapture"))->isEnabled());
    rig.Item(QStringLiteral("StartCapture"))->trigger();
    QVERIFY(rig.capture->Active());
    QVERIFY(rig.Item(QStringLiteral("StopCapture"))->isEnabled());
    QCOMPARE(rig.received.Size(), std::size_t(consumersWhileRunning));
    // The one-byte shortcut past the display is closed while a shown copy is taken.
    QCOMPARE(rig.display.TakesPlainByte(), !hex && form.endsWith(QStringLiteral("Raw")));
    QCOMPARE(rig.Status(), form.endsWith(QStringLiteral("Raw"))
                               ? QStringLiteral("捕获 Cap0.bin：0 bytes")
                               : QStringLiteral("捕获 Cap0.txt：0 bytes"));
    rig.Receive(QByteArray("A\0B", 3));
    rig.Receive("\r\nC");

    rig.Item(QStringLiteral("StopCapture"))->trigger();
    QVERIFY(!rig.capture->Active());
    QCOMPARE(ui_test::FileContents(rig.files.value(0)), captured);
    QCOMPARE(rig.received.Size(), std::size_t(1));
    QCOMPARE(rig.display.TakesPlainByte(), !hex);
    QVERIFY(!rig.Item(QStringLiteral("StopCapture"))->isEnabled());
    QCOMPARE(rig.Status(), QString());
    rig.Receive("after");  // reaches nothing of the capture's
    QCOMPARE(ui_test::FileContents(rig.files.value(0)), captured);
    QVERIFY(rig.boxes.empty() && rig.errors.isEmpty());
  }

  void aFailedWriteLeavesAndTellsAfterTheTurn_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("raw") << "CaptureForm Raw";
    QTest::newRow("shown") << "CaptureForm Shown";
  }
  void aFailedWriteLeavesAndTellsAfterTheTurn() {
    QFETCH(QString, form);
    CaptureRig rig(0);  // no room on the disk
    rig.Item(form)->trigger();
    rig.Item(QStringLiteral("StartCapture"))->trigger();
    QVERIFY(rig.capture->Active());
    const QByteArray chunk(ui::CaptureFile::kWriteBytes, 'x');  // a write at once
    rig.Receive(chunk);
    QVERIFY(!rig.capture->Active());
    QCOMPARE(rig.received.Size(), std::size_t(1));
    QVERIFY(rig.display.TakesPlainByte());
    QVERIFY(!rig.Item(QStringLiteral("StopCapture"))->isEnabled());
    QCOMPARE(rig.Status(), QStringLiteral("捕获已停止：No space left on device"));
    QVERIFY(rig.boxes.empty());  // not from inside the chunk's handling
    QTRY_COMPARE(rig.boxes.size(), std::size_t(1));
    QCOMPARE(rig.boxes[0].caption, QStringLiteral("警告"));
    QCOMPARE(rig.boxes[0].text,
             QStringLiteral("捕获已停止：无法写入文件 %1\nNo space left on device\n已收到的最后 "
                            "262144 字节未能写入文件。\n 串口和接收区照常工作。")
                 .arg(QDir::toNativeSeparators(rig.files.value(0))));
    QCOMPARE(rig.area.Log().Size(), chunk.size());  // the area got the chunk all the same

    // The next capture starts afresh: the failure gives way to it.
    rig.Item(QStringLiteral("StartCapture"))->trigger();
    QVERIFY(rig.Status().startsWith(QStringLiteral("捕获 Cap1")));
  }

  void aFileThatCannotBeMadeIsToldAndTheRunningCaptureIsShownStopped() {
    CaptureRig rig;
    rig.Item(QStringLiteral("StartCapture"))->trigger();
    rig.Receive("kept");
    rig.openFails = true;
    rig.Item(QStringLiteral("StartCapture"))->trigger();
    QCOMPARE(rig.errors, QStringList{QStringLiteral("Cannot create file \"%1\". Permission denied")
                                         .arg(QDir::toNativeSeparators(
                                             rig.scratch.Path() + QStringLiteral("/Cap1.bin")))});
    QVERIFY(!rig.capture->Active());
    QCOMPARE(rig.received.Size(), std::size_t(1));
    QVERIFY(!rig.Item(QStringLiteral("StopCapture"))->isEnabled());
    QCOMPARE(rig.Status(), QString());
    QCOMPARE(ui_test::FileContents(rig.files.value(0)), QByteArray("kept"));
  }

  void aSecondStartReplacesTheFirst() {
    CaptureRig rig;
    rig.Item(QStringLiteral("StartCapture"))->trigger();
    rig.Receive("one");
    rig.Item(QStringLiteral("StartCapture"))->trigger();
    QCOMPARE(ui_test::FileContents(rig.files.value(0)), QByteArray("one"));
    QCOMPARE(rig.received.Size(), std::size_t(2));  // once, not twice
    rig.Receive("two");
    rig.capture->Stop();
    QCOMPARE(ui_test::FileContents(rig.files.value(0)), QByteArray("one"));
    QCOMPARE(ui_test::FileContents(rig.files.value(1)), QByteArray("two"));
  }

  void aCaptureThatGoesLeavesTheListAndTheDisplay_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("raw") << "CaptureForm Raw";
    QTest::newRow("shown") << "CaptureForm Shown";
  }
  void aCaptureThatGoesLeavesTheListAndTheDisplay() {
    QFETCH(QString, form);
    CaptureRig rig;
    rig.Item(form)->trigger();
    rig.Item(QStringLiteral("StartCapture"))->trigger();
    rig.Receive("held");
    rig.capture.reset();
    QCOMPARE(rig.received.Size(), std::size_t(1));
    QVERIFY(rig.display.TakesPlainByte());
    rig.Receive("after");
    QCOMPARE(ui_test::FileContents(rig.files.value(0)), QByteArray("held"));
  }

  void theFormIsKeptAndNamesTheFile_data() {
    QTest::addColumn<QVariant>("kept");
    QTest::addColumn<bool>("raw");
    QTest::newRow("nothing kept") << QVariant() << true;
    QTest::newRow("raw") << QVariant(QStringLiteral("raw")) << true;
    QTest::newRow("shown") << QVariant(QStringLiteral("shown")) << false;
    QTest::newRow("a name of no form") << QVariant(QStringLiteral("binary")) << true;
  }
  void theFormIsKeptAndNamesTheFile() {
    QFETCH(QVariant, kept);
    QFETCH(bool, raw);
    CaptureRig rig(std::numeric_limits<qint64>::max(), kept);
    QCOMPARE(rig.Item(QStringLiteral("CaptureForm Raw"))->isChecked(), raw);
    QCOMPARE(rig.Item(QStringLiteral("CaptureForm Shown"))->isChecked(), !raw);
    rig.Item(QStringLiteral("StartCapture"))->trigger();
    QCOMPARE(rig.asked.size(), std::size_t(1));
    QCOMPARE(rig.asked[0].folder, rig.folder);
    QCOMPARE(rig.asked[0].at, kStartedAt);
    QCOMPARE(rig.asked[0].raw, raw);

    // The other form, chosen, is kept and made with from the next start on.
    rig.Item(raw ? QStringLiteral("CaptureForm Shown") : QStringLiteral("CaptureForm Raw"))
        ->trigger();
    QCOMPARE(rig.settings.Value(QStringLiteral("capture/form")).toString(),
             raw ? QStringLiteral("shown") : QStringLiteral("raw"));
    QCOMPARE(rig.asked.size(), std::size_t(1));  // the running capture goes on as it is
    rig.Item(QStringLiteral("StartCapture"))->trigger();
    QCOMPARE(rig.asked.back().raw, !raw);
  }
};

QTEST_MAIN(CaptureFeatureTest)
#include "capture_feature_test.moc"
