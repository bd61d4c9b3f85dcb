// The window over a scripted device, for what a pseudo-terminal cannot show: why a port was
// lost, a hang-up of an earlier open arriving after the user opened again, and a line setting
// that the device refuses.
#include <QTest>
#include <memory>

#include "platform/outcome.h"
#include "tests/support/fake_serial_device.h"
#include "tests/support/this_system.h"
#include "tests/ui/modal_watcher.h"
#include "tests/ui/scratch_folder.h"
#include "ui/frm_main.h"

Q_DECLARE_METATYPE(platform::Outcome)

namespace {

using platform::Outcome;
using platform::Status;

}  // namespace

class ScriptedPortTest : public QObject {
  Q_OBJECT

 private:
  ui_test::ScratchFolder scratch_;
  std::unique_ptr<ui_test::ModalWatcher> watcher_;
  std::shared_ptr<test_support::FakeLine> line_;

  std::unique_ptr<ui::TFrmMain> MakeWindow() {
    ui::TFrmMainPlatform platform;
    platform.Comm.OpenDevice = test_support::OpenerFor(line_);
    platform.PortListSource = scratch_.PathText();  // no ports of the machine's
    platform.SettingsFile = scratch_.Path() + QStringLiteral("/settings.ini");
    auto window = std::make_unique<ui::TFrmMain>(std::move(platform));
    window->ComboBox1.addItem(QStringLiteral("COM7"));
    window->ComboBox1.setCurrentIndex(0);
    window->ComboBox1Change();
    window->show();
    return window;
  }

  // Opens the port and waits until its receive worker has a read pending.
  bool Open(ui::TFrmMain& window) {
    window.btnSwitchClick();
    return window.Comm1->PortOpen() &&
           line_->WaitUntil([](const test_support::FakeLine& l) { return l.ReadPendingLocked(); });
  }

  // True once the receive worker has ended by itself: its closing purge reached the device.
  bool ReceiveWorkerEnded() {
    return line_->WaitUntil([](const test_support::FakeLine& l) {
      for (std::uint32_t flags : l.PurgesLocked())
        if (flags == (platform::kPurgeRxAbort | platform::kPurgeRxClear)) return true;
      return false;
    });
  }

 private slots:
  void init() {
    line_ = std::make_shared<test_support::FakeLine>();
    watcher_ = std::make_unique<ui_test::ModalWatcher>();
  }
  void cleanup() { watcher_.reset(); }

  void aLostPortSaysWhy_data() {
    QTest::addColumn<Outcome>("failure");
    QTest::newRow("I/O error") << Outcome::Of(Status::Failed, test_support::IoErrorCode());
    QTest::newRow("device gone") << Outcome::DeviceGone();
    QTest::newRow("access lost") << Outcome::Of(Status::Failed, test_support::AccessDeniedCode());
  }
  void aLostPortSaysWhy() {
    QFETCH(Outcome, failure);
    auto window = MakeWindow();
    QVERIFY(Open(*window));
    QVERIFY(line_->FinishPendingRead(failure));
    QTRY_COMPARE(window->btnSwitch.text(), QStringLiteral("打开串口"));
    QVERIFY(!window->Comm1->PortOpen());
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: COM7 Port lost: %1")
                                          .arg(QString::fromLocal8Bit(failure.Message())));
    QVERIFY(watcher_->boxes.empty());
  }

  // The user closes and opens again while the old open's hang-up still waits to be delivered.
  void aHangupOfAnEarlierOpenLeavesTheNewOneOpen() {
    auto window = MakeWindow();
    QVERIFY(Open(*window));
    QVERIFY(line_->FinishPendingRead(Outcome::Of(Status::Failed, test_support::IoErrorCode())));
    QVERIFY(ReceiveWorkerEnded());  // its hang-up is posted, not yet delivered
    window->btnSwitchClick();       // close
    QVERIFY(Open(*window));         // and open again, before the event loop runs
    QTest::qWait(200);
    QVERIFY(window->Comm1->PortOpen());
    QCOMPARE(window->btnSwitch.text(), QStringLiteral("关闭串口"));
    QVERIFY(window->edStatus.text().startsWith(QStringLiteral(" STATUS: COM7 Opened")));
  }

  // The hang-up was delivered, but the window acts on it only at its loop's next turn; a close
  // and an open come first.
  void aHangupDeliveredBeforeAReopenLeavesTheNewOneOpen() {
    auto window = MakeWindow();
    QVERIFY(Open(*window));
    QVERIFY(line_->FinishPendingRead(Outcome::Of(Status::Failed, test_support::IoErrorCode())));
    QVERIFY(ReceiveWorkerEnded());
    window->Comm1->NotifyWindow().DeliverPending();  // raises OnRequestHangup
    window->btnSwitchClick();
    QVERIFY(Open(*window));
    QTest::qWait(200);
    QVERIFY(window->Comm1->PortOpen());
    QCOMPARE(window->btnSwitch.text(), QStringLiteral("关闭串口"));
  }

  void aRefusedRateIsToldAndTheDevicesShown() {
    platform::LineState onDevice{};
    onDevice.baudRate = 38400;
    line_->SetLineStateOnDevice(onDevice);
    const Outcome refusal = Outcome::Of(Status::Failed, test_support::IoErrorCode());
    line_->SetLineStateRule([refusal](const platform::LineState& s) {
      return s.baudRate == 7 ? refusal : Outcome::Success();
    });
    auto window = MakeWindow();
    window->Comm1->SetBaudRate(7);
    QVERIFY(Open(*window));
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: COM7 Opened 38400 None 8 1"));
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));
    const ui_test::SeenBox& box = watcher_->boxes[0];
    QCOMPARE(box.caption, QStringLiteral("警告"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.contains(QStringLiteral("设备不接受波特率 7")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QString::fromLocal8Bit(refusal.Message())), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("38400 None 8 1")), qPrintable(box.text));
    // The next open that the device takes whole shows the boxes' settings again.
    window->btnSwitchClick();
    window->Comm1->SetBaudRate(9600);
    QVERIFY(Open(*window));
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: COM7 Opened 9600 None 8 1"));
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));
  }
};

QTEST_MAIN(ScriptedPortTest)
#include "scripted_port_test.moc"
