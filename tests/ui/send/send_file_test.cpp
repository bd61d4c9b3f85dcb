// Sending text files against a pseudo-terminal device: line ends made CR LF, the counter,
// files larger than the pieces they go out in, the file dialog, files that are not there or
// cannot be opened, and a port closed in the middle of a file.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "tests/ui/support/drained_device.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "tests/ui/support/send_window.h"
#include "ui/send/file_sender.h"
#include "ui/window/frm_main.h"

namespace {

QByteArray Bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Text of many lines with LF ends, each line numbered so that a lost or repeated piece shows.
QByteArray NumberedLines(qsizetype atLeast) {
  QByteArray text;
  for (int line = 0; text.size() < atLeast; ++line)
    text += "line " + QByteArray::number(line) + " of a long text file\n";
  return text;
}

// The name as the progress label shows it, between "发送文件 " and the figures.
QString ShownName(const QLabel& progress) {
  const QString text = QTextDocumentFragment::fromHtml(progress.text()).toPlainText();
  return text.section(QStringLiteral("发送文件 "), 1).section(u'：', 0, 0);
}

// Lets the strip be laid out anew (a fit lays it out once more) until it holds still.
void Settle(ui::TFrmMain& window) {
  const auto where = [&] {
    QList<QRect> places;
    for (const QWidget* widget : window.statusBar()->findChildren<QWidget*>())
      places << widget->geometry();
    return places;
  };
  QList<QRect> before;
  for (int round = 0; round < 50 && where() != before; ++round) {
    before = where();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
  }
}

// The strip with a file under way, short of room or not: the lamps and switches at their own
// widths, the label laid out whole in its width and clear of them, the name elided in the
// middle when elided at all, and the window's minimum the stored one.
void CheckStrip(ui::TFrmMain& window, const QString& name, qint64 total) {
  auto* progress = window.findChild<QLabel*>(QStringLiteral("FileProgressLabel"));
  QVERIFY(progress && progress->isVisible());
  const ui::LineSignalsPanel& strip = window.LineFeature.Panel;
  for (const QWidget* kept : std::initializer_list<const QWidget*>{
           &strip.CtsLamp, &strip.DsrLamp, &strip.RiLamp, &strip.DcdLamp, &strip.DtrSwitch,
           &strip.RtsSwitch, &strip.BreakButton})
    QVERIFY2(kept->width() == kept->sizeHint().width(),
             qPrintable(kept->objectName() + QStringLiteral(" %1 %2 at %3")
                                                 .arg(kept->width())
                                                 .arg(kept->sizeHint().width())
                                                 .arg(window.statusBar()->width())));
  QVERIFY2(progress->geometry().right() < strip.geometry().left(),
           qPrintable(QStringLiteral("%1 / %2")
                          .arg(progress->geometry().right())
                          .arg(strip.geometry().left())));
  QVERIFY(strip.geometry().right() < window.statusBar()->width());
  QCOMPARE(window.minimumSize().width(), 627);
  QCOMPARE(progress->toolTip().section(u'\n', 0, 0), QDir::toNativeSeparators(name));

  const QString figures = QStringLiteral(" / %1 字节，剩余约 ").arg(total);
  QVERIFY2(progress->text().contains(figures), qPrintable(progress->text()));
  QVERIFY2(progress->text().endsWith(QStringLiteral(" <a href=\"cancel\">取消</a>")),
           qPrintable(progress->text()));
  // Cut only where the strip has no room even for the figures; they are in the tooltip then.
  if (progress->sizeHint().width() > progress->width())
    QVERIFY2(progress->toolTip().contains(figures), qPrintable(progress->toolTip()));
  const QString whole = QFileInfo(name).fileName();
  const QString shown = ShownName(*progress);
  if (shown != whole) {
    QVERIFY2(shown.count(QStringLiteral("…")) == 1, qPrintable(shown));
    QVERIFY2(whole.startsWith(shown.section(QStringLiteral("…"), 0, 0)) &&
                 whole.endsWith(shown.section(QStringLiteral("…"), 1)),
             qPrintable(shown));
  }
}

}  // namespace

class SendFileTest : public QObject {
  Q_OBJECT

 private:
  ui_test::SendWindow windows_;
  ui_test::ScratchFolder files_;
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

 private slots:
  void init() { watcher_ = std::make_unique<ui_test::ModalWatcher>(); }
  void cleanup() { watcher_.reset(); }

  void fileGoesOutWithCrLfLineEnds_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("a LF b") << QByteArray("a\nb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR LF throughout") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("zero byte sent whole")
        << QByteArray("ab\0cd\nef", 8) << QByteArray("ab\0cd\r\nef\r\n", 11);
    QTest::newRow("UTF-8 text") << QStringLiteral("温度\n").toUtf8()
                                << QStringLiteral("温度\r\n").toUtf8();
    QTest::newRow("empty file") << QByteArray() << QByteArray();
  }
  void fileGoesOutWithCrLfLineEnds() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, sent);
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    window->edSendFile.setText(files_.MakeFile(QTest::currentDataTag(), content));
    window->cbsendHex.setChecked(true);  // does not apply to files
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(sent.size()));  // at once
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)).toHex(' '), sent.toHex(' '));
    QVERIFY(watcher_->boxes.empty());
  }

  // Larger than a few pieces: it goes out in pieces paced by the send worker, whole and in
  // order, with a CR at the end of one piece and the LF at the start of the next as one line
  // end, and counted by its full length.
  void largeFileArrivesWholeAcrossPieces() {
    const qsizetype piece = qsizetype(ui::FileSender::kPieceSize);
    QByteArray content = NumberedLines(6 * piece + 1000);
    content[piece - 1] = '\r';  // a CR LF across the first boundary
    content[piece] = '\n';
    content[3 * piece - 1] = '\r';  // a lone CR just before another
    content[3 * piece] = 'x';
    QByteArray sent = content;
    sent.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");

    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    window->edSendFile.setText(files_.MakeFile("large.txt", content));
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    const std::string received = ui_test::ReceivedWhenAtLeast(device, std::size_t(sent.size()));
    QCOMPARE(received.size(), std::size_t(sent.size()));
    QVERIFY(Bytes(received) == sent);
    QTRY_COMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(sent.size()));
  }

  // A file written to while it is sent (a log still being written): what it held when the send
  // began goes out, and nothing that came later.
  void fileGoesOutAsItWasWhenTheSendBegan() {
#ifdef Q_OS_WIN
    QSKIP("a file another program holds open for writing is shared differently there");
#endif
    const qsizetype piece = qsizetype(ui::FileSender::kPieceSize);
    const QByteArray lines = NumberedLines(6 * piece + 1000);
    const QByteArray content = lines + "half a line\r";  // its LF comes with the growth
    const QByteArray sent = QByteArray(lines).replace("\n", "\r\n") + "half a line\r\n";

    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    const QString name = files_.MakeFile("growing.txt", content);
    window->edSendFile.setText(name);
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    {
      // The first pieces are handed over; the rest is read later, after this growth.
      QFile grow(name);
      QVERIFY(grow.open(QIODevice::WriteOnly | QIODevice::Append));
      QVERIFY(grow.write("\n" + QByteArray("written later\n").repeated(100000)) > 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(window->edTx.text(), QStringLiteral("Tx:%1").arg(sent.size()), 20000);
    const QByteArray received = Bytes(ui_test::ReceivedBeforeMarker(*window, device));
    QCOMPARE(received.size(), sent.size());
    QVERIFY(received == sent);
  }

  // A device that takes nothing: the window hands over only the first pieces, not the whole
  // file, and the rest follows once the device reads.
  void piecesWaitForTheSendWorker() {
#ifdef Q_OS_WIN
    // Wine's serial port moves a few hundred KB a second here at best: ten megabytes take
    // longer than the wait.
    QSKIP("ten megabytes are too slow through Wine's serial port");
#endif
    const QByteArray content = NumberedLines(40 * qsizetype(ui::FileSender::kPieceSize));
    QByteArray sent = content;
    sent.replace("\n", "\r\n");
    ui_test::DrainedDevice device(false);
    auto window = windows_.MakeOpen(device.SlavePath());
    window->edSendFile.setText(files_.MakeFile("paced.txt", content));
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    QTest::qWait(200);  // time enough to queue much more, were the pieces not paced
    // At most two rounds of pieces: the first, and one for an empty-queue report that was on
    // its way already (the send worker makes one when it starts). Lines grow by their CRs.
    const qint64 queued = window->edTx.text().mid(3).toLongLong();
    const qint64 round = ui::FileSender::kPiecesInFlight * qint64(ui::FileSender::kPieceSize);
    QVERIFY2(queued > 0 && queued <= 2 * round * 11 / 10, qPrintable(window->edTx.text()));
    QVERIFY(queued < sent.size() / 4);
    device.StartReading();
    const std::string received = ui_test::ReceivedWhenAtLeast(device, std::size_t(sent.size()));
    QVERIFY(Bytes(received) == sent);
    QTRY_COMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(sent.size()));
  }

  // A file under way shows in the status strip; a cancel (the label's link or the menu item)
  // ends it and drops what the port had taken of it, and the port goes on.
  void cancelEndsTheFileAndDropsWhatWaits_data() {
    QTest::addColumn<bool>("byLink");
    QTest::newRow("link") << true;
    QTest::newRow("menu item") << false;
  }
  void cancelEndsTheFileAndDropsWhatWaits() {
    QFETCH(bool, byLink);
    const QByteArray content = NumberedLines(40 * qsizetype(ui::FileSender::kPieceSize));
    ui_test::DrainedDevice device(false);
    auto window = windows_.MakeOpen(device.SlavePath());
    auto* progress = window->findChild<QLabel*>(QStringLiteral("FileProgressLabel"));
    auto* cancel = window->findChild<QAction*>(QStringLiteral("CancelFile"));
    QVERIFY(progress && cancel);
    QVERIFY(!progress->isVisible() && !cancel->isEnabled());
    // Wide enough for the name beside the figures of ten megabytes at 9600 baud.
    window->resize(1400, window->height());
    QTRY_COMPARE(window->statusBar()->width(), 1400);
    window->edSendFile.setText(files_.MakeFile("cancelled.txt", content));
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    QTRY_VERIFY(progress->isVisible());
    QVERIFY(cancel->isEnabled());
    QVERIFY2(progress->text().startsWith(QStringLiteral("发送文件 cancelled.txt：")),
             qPrintable(progress->text()));
    QVERIFY2(progress->text().contains(QStringLiteral(" / %1 字节，剩余约 ").arg(content.size())),
             qPrintable(progress->text()));
    const qint64 handed = window->edTx.text().mid(3).toLongLong();
    QVERIFY(handed >= qint64(ui::FileSender::kPieceSize));  // more than the line can hold

    if (byLink)
      emit progress->linkActivated(QStringLiteral("cancel"));
    else
      cancel->trigger();
    QVERIFY(!progress->isVisible() && !cancel->isEnabled());
    QTRY_COMPARE(window->Comm1->SendQueueBytes(), std::size_t(0));
    device.StartReading();
    window->Memo2.setPlainText("after");
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    // What the line held before the cancel may arrive; the pieces queued behind it do not.
    const std::string before = ui_test::ReceivedBeforeMarker(*window, device);
    QVERIFY2(Bytes(before).endsWith("after"),
             before.c_str() + std::max<qsizetype>(0, qsizetype(before.size()) - 40));
    QVERIFY2(qint64(before.size()) < handed / 2,
             qPrintable(QStringLiteral("%1 of %2").arg(before.size()).arg(handed)));
    QByteArray sent = content;
    sent.replace("\n", "\r\n");
    QVERIFY(sent.startsWith(Bytes(before).chopped(5)));  // a beginning of the file, whole
    QCOMPARE(watcher_->boxes.size(), std::size_t(0));    // the user's own cancel needs no box
  }

  // A file with a long name, in a strip too short for all: the name gives way (elided in the
  // middle, whole in the tooltip) and the figures and the cancel stay whole, beside lamps that
  // keep their widths; the error counts give way after the name's first characters.
  void aLongNameGivesWayToTheFigures() {
    const QByteArray content = NumberedLines(6 * qsizetype(ui::FileSender::kPieceSize));
    ui_test::DrainedDevice device(false);
    auto window = windows_.MakeOpen(device.SlavePath());
    QString base = QStringLiteral("measurements-of-the-second-serial-line-");
    while (base.size() < 182)
      base += base;
    const QString name = files_.MakeFile(base.left(182) + QStringLiteral(".txt"), content);
    QCOMPARE(QFileInfo(name).fileName().size(), 186);
    window->edSendFile.setText(name);
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    auto* progress = window->findChild<QLabel*>(QStringLiteral("FileProgressLabel"));
    QTRY_VERIFY(progress->isVisible());
    const QString counts = QStringLiteral("帧错误 0  校验错误 0  溢出 0  Break 0");
    const QLabel& errors = window->LineFeature.Panel.ErrorCounts;

    for (const int width : {1000, 698, 627}) {
      window->resize(width, window->height());
      QTRY_COMPARE(window->statusBar()->width(), width);
      Settle(*window);
      CheckStrip(*window, name, content.size());
      if (QTest::currentTestFailed()) return;
      // In turn: most of the name, the counts, the name's last few characters, the flow
      // control. The counts given way keep their text in the tooltip.
      const QString shown = ShownName(*progress);
      const QString flow = window->LineFeature.Panel.FlowLabel.text();
      if (errors.text() != counts) {
        QVERIFY2(shown.size() <= 16, qPrintable(shown));  // about twelve characters and "…"
        QVERIFY2(errors.toolTip().startsWith(counts), qPrintable(errors.toolTip()));
      }
      if (flow != QStringLiteral("流控：无")) {
        QCOMPARE(shown, QStringLiteral("…"));
        QCOMPARE(errors.text(), QString());
      }
    }
    // Wide enough again, everything shows whole.
    window->resize(4000, window->height());
    QTRY_COMPARE(window->statusBar()->width(), 4000);
    QTRY_COMPARE(ShownName(*progress), QFileInfo(name).fileName());
    Settle(*window);
    QCOMPARE(errors.text(), counts);
    QCOMPARE(errors.toolTip(), QStringLiteral("本次打开串口以来收到的线路错误"));
    CheckStrip(*window, name, content.size());
  }

  // A name holding what looks like a place of the text's figures shows as it is.
  void aNameHoldingPercentOneShowsAsItIs() {
    const QByteArray content = NumberedLines(6 * qsizetype(ui::FileSender::kPieceSize));
    ui_test::DrainedDevice device(false);
    auto window = windows_.MakeOpen(device.SlavePath());
    window->resize(2400, window->height());
    const QString name = files_.MakeFile(QStringLiteral("rate 100%1 of %2 & more.txt"), content);
    window->edSendFile.setText(name);
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    auto* progress = window->findChild<QLabel*>(QStringLiteral("FileProgressLabel"));
    QTRY_VERIFY(progress->isVisible());
    QTRY_COMPARE(ShownName(*progress), QStringLiteral("rate 100%1 of %2 & more.txt"));
    Settle(*window);
    CheckStrip(*window, name, content.size());
  }

  // Closing the port ends the file: after opening again, nothing more of it goes out.
  void closingThePortEndsTheFile() {
    const QByteArray content = NumberedLines(40 * qsizetype(ui::FileSender::kPieceSize));
    ui_test::DrainedDevice device(false);
    auto window = windows_.MakeOpen(device.SlavePath());
    window->edSendFile.setText(files_.MakeFile("stopped.txt", content));
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);  // close
    const QString counted = window->edTx.text();
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);  // open again
    QVERIFY(window->Comm1->PortOpen());
    device.StartReading();
    window->Memo2.setPlainText("after");
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    // Whatever of the file the line had taken before the close may come first; "after" is the
    // last thing sent, with nothing of the file behind it.
    const std::string before = ui_test::ReceivedBeforeMarker(*window, device);
    QVERIFY2(Bytes(before).endsWith("after"),
             before.substr(before.size() > 40 ? before.size() - 40 : 0).c_str());
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(counted.mid(3).toLongLong() + 5));
  }

  // The device goes away in the middle of a file: the port closes (and the window waits for the
  // device), the rest of the file is dropped, and the window goes on.
  void deviceGoneInTheMiddleOfAFile() {
#ifdef Q_OS_WIN
    QSKIP("the relay's cut is too slow under Wine for a file in the middle of its send");
#endif
    const QByteArray content = NumberedLines(40 * qsizetype(ui::FileSender::kPieceSize));
    ui_test::DrainedDevice device(false);
    auto window = windows_.MakeOpen(device.SlavePath());
    window->edSendFile.setText(files_.MakeFile("unplugged.txt", content));
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    device.Unplug();
    QTRY_VERIFY_WITH_TIMEOUT(window->edStatus.text().endsWith(QStringLiteral("等待设备重新连接…")),
                             20000);
    QVERIFY(!window->Comm1->PortOpen());
    const QString counted = window->edTx.text();
    QVERIFY(counted.mid(3).toLongLong() < content.size());
    // The window says that the file did not go out whole, and how much of it the port took.
    QTRY_COMPARE(watcher_->boxes.size(), std::size_t(1));
    const ui_test::SeenBox& box = watcher_->boxes.front();
    QCOMPARE(box.caption, QStringLiteral("警告"));
    QVERIFY2(box.text.startsWith(QStringLiteral("文件没有发送完：")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("%1 字节中的").arg(content.size())),
             qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("串口关闭时仍在发送队列中的数据已丢弃")),
             qPrintable(box.text));
    window->Memo2.setPlainText("x");
    QTest::mouseClick(&window->Button4, Qt::LeftButton);  // a closed port takes nothing
    window->btnSendClick();
    QCOMPARE(window->edTx.text(), counted);
  }

  // Closing the window while a file waits for a device that takes nothing ends cleanly.
  void windowClosedInTheMiddleOfAFile() {
    const QByteArray content = NumberedLines(40 * qsizetype(ui::FileSender::kPieceSize));
    ui_test::DrainedDevice device(false);
    auto window = windows_.MakeOpen(device.SlavePath());
    window->edSendFile.setText(files_.MakeFile("closed-window.txt", content));
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    QTest::mouseClick(&window->BitBtn1, Qt::LeftButton);
    window.reset();
    device.StartReading();  // whatever the line had taken is still there to read
  }

  void nothingHappensWithoutAFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("never chosen") << QStringLiteral("还没有选择文件");
    QTest::newRow("not there") << files_.Path() + "/missing.txt";
    QTest::newRow("a folder") << files_.MakeFolder("folder");
    QTest::newRow("empty name") << QString();
  }
  void nothingHappensWithoutAFile() {
    QFETCH(QString, name);
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    window->edSendFile.setText(name);
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:0"));
    QVERIFY(watcher_->boxes.empty());
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)), QByteArray());
  }

  // Deleted after it was found: the open fails, the error box gives the system's reason, and
  // the window goes on.
  void fileThatCannotBeOpenedIsReported() {
#ifdef Q_OS_WIN
    QSKIP("the system's words for a missing file differ there");
#endif
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    const QString name = files_.MakeFile("deleted.txt", "abc\n");
    QVERIFY(QFile::remove(name));
    window->SendFile(name);
    QTRY_COMPARE(watcher_->boxes.size(), std::size_t(1));
    const ui_test::SeenBox& box = watcher_->boxes.front();
    QCOMPARE(box.text,
             QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(name));
    QCOMPARE(box.caption, QStringLiteral("ui_send_file_test"));  // the program's title
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.parentedToWindow);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:0"));

    window->Memo2.setPlainText("on");
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)), QByteArray("on"));
  }

  // The error box is titled with the program's file name, also while the application calls
  // itself by the name that --version prints, as the program does.
  void theErrorBoxIsTitledWithTheProgramsFileName() {
    const QString named = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("serial-terminal"));
    const auto restore = qScopeGuard([&] { QCoreApplication::setApplicationName(named); });
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    window->SendFile(files_.Path() + QStringLiteral("/missing.txt"));
    QTRY_COMPARE(watcher_->boxes.size(), std::size_t(1));
    QCOMPARE(watcher_->boxes.front().caption, QStringLiteral("ui_send_file_test"));
    QCOMPARE(watcher_->boxes.front().icon, QMessageBox::Critical);
  }

  void fileOnAClosedPortIsNotSent() {
    ui_test::DrainedDevice device;
    auto window = windows_.Make(device.SlavePath());
    window->edSendFile.setText(files_.MakeFile("closed.txt", "abc\n"));
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:0"));
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)), QByteArray());
  }

  // Files sent one after the other go out one after the other, each whole.
  void filesFollowEachOther() {
    const qsizetype piece = qsizetype(ui::FileSender::kPieceSize);
    const QByteArray first = NumberedLines(5 * piece);
    const QByteArray second = QByteArray("second file\n").repeated(1000);
    QByteArray sent = first + second;
    sent.replace("\n", "\r\n");
    ui_test::DrainedDevice device;
    auto window = windows_.MakeOpen(device.SlavePath());
    window->edSendFile.setText(files_.MakeFile("first.txt", first));
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    window->edSendFile.setText(files_.MakeFile("second.txt", second));
    QTest::mouseClick(&window->Button4, Qt::LeftButton);
    const std::string received = ui_test::ReceivedWhenAtLeast(device, std::size_t(sent.size()));
    QVERIFY(Bytes(received) == sent);
    QTRY_COMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(sent.size()));
  }

  void chosenFileIsShownWithItsFullName() {
    ui_test::DrainedDevice device;
    const QString name = files_.MakeFile("chosen.txt", "x");
    int asked = 0;
    std::optional<QString> answer = name;
    ui::TFrmMainPlatform platform;
    platform.ExecuteOpenDialog1 = [&]() -> std::optional<QString> {
      ++asked;
      return answer;
    };
    auto window = windows_.Make(device.SlavePath(), std::move(platform));
    QTest::mouseClick(&window->Button3, Qt::LeftButton);
    QCOMPARE(asked, 1);
    QCOMPARE(window->edSendFile.text(), QDir::toNativeSeparators(name));

    answer = std::nullopt;  // cancelled
    QTest::mouseClick(&window->Button3, Qt::LeftButton);
    QCOMPARE(asked, 2);
    QCOMPARE(window->edSendFile.text(), QDir::toNativeSeparators(name));
  }

  // With no chooser of the platform's, Button3 asks the window's own dialog.
  void withoutAChooserButton3AsksOpenDialog1() {
    ui_test::DrainedDevice device;
    auto window = windows_.Make(device.SlavePath());
    const QString name = files_.MakeFile("picked.txt", "x");
    window->OpenDialog1.selectFile(name);  // shown as picked when the dialog opens
    QTimer user;                           // takes it once the dialog is up
    int picked = 0;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!window->OpenDialog1.isVisible()) return;
      QDialog& dialog = window->OpenDialog1;
      if (++picked > 100)
        dialog.reject();  // it does not take the file: the test fails, not hangs
      else
        dialog.accept();  // as its Open button does
    });
    user.start(5);
    QTest::mouseClick(&window->Button3, Qt::LeftButton);
    user.stop();
    QCOMPARE(picked, 1);
    QCOMPARE(window->edSendFile.text(), QDir::toNativeSeparators(name));
  }
};

QTEST_MAIN(SendFileTest)
#include "send_file_test.moc"
