// The window over a scripted device, for what a pseudo-terminal cannot show: why a port was
// lost, a hang-up of an earlier open arriving after the user opened again, and a line setting
// that the device refuses.
#include <QTest>
#include <cerrno>
#include <memory>

#include "platform/outcome.h"
#include "tests/support/fake_serial_device.h"
#include "tests/support/this_system.h"
#include "tests/ui/modal_watcher.h"
#include "tests/ui/scratch_folder.h"
#include "tests/ui/scratch_port_list.h"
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
  // The machine's port list (none of the machine's own ports); names COM7 when a test says so.
  std::unique_ptr<ui_test::ScratchPortList> ports_;

  enum class Listed { No, Yes };

  // COM7 in the port box; Listed::Yes: the port list names it as well, as it does a device that
  // is still there.
  std::unique_ptr<ui::TFrmMain> MakeWindow(Listed listed = Listed::No) {
    if (listed == Listed::Yes) ports_->Add(QStringLiteral("COM7"));
    ui::TFrmMainPlatform platform;
    platform.Comm.OpenDevice = test_support::OpenerFor(line_);
    platform.PortListSource = ports_->Source();
    platform.SettingsFile = scratch_.Path() + QStringLiteral("/settings.ini");
    auto window = std::make_unique<ui::TFrmMain>(std::move(platform));
    if (listed == Listed::No) window->ComboBox1.addItem(QStringLiteral("COM7"));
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
    ports_ = std::make_unique<ui_test::ScratchPortList>();
  }
  void cleanup() {
    watcher_.reset();
    ports_.reset();
  }

  // With "自动重连" on, a device that went away is waited for: one the port list no longer
  // names, whatever the failure, or one whose failure says it left. A loss that waiting would
  // not mend (access lost while the device is still listed), or any loss with the option off,
  // closes the port and says why.
  void aLostPortSaysWhy_data() {
    QTest::addColumn<Outcome>("failure");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("reconnect");
    QTest::addColumn<bool>("waits");
    const Outcome io = Outcome::Of(Status::Failed, test_support::IoErrorCode());
    const Outcome access = Outcome::Of(Status::Failed, test_support::AccessDeniedCode());
    QTest::newRow("I/O error") << io << false << false << false;
    QTest::newRow("device gone") << Outcome::DeviceGone() << false << false << false;
    QTest::newRow("access lost") << access << true << false << false;
    QTest::newRow("I/O error, reconnecting") << io << false << true << true;
    QTest::newRow("device gone, reconnecting") << Outcome::DeviceGone() << false << true << true;
    QTest::newRow("access lost, reconnecting") << access << true << true << false;
    QTest::newRow("access lost, gone from the list, reconnecting")
        << access << false << true << true;
  }
  void aLostPortSaysWhy() {
#ifdef Q_OS_WIN
    QSKIP("the advice and the system's words are Linux's here (errno, /dev, groups)");
#endif
    QFETCH(Outcome, failure);
    QFETCH(bool, listed);
    QFETCH(bool, reconnect);
    QFETCH(bool, waits);
    auto window = MakeWindow(listed ? Listed::Yes : Listed::No);
    window->findChild<QAction*>("AutoReconnectAction")->setChecked(reconnect);
    QVERIFY(Open(*window));
    QVERIFY(line_->FinishPendingRead(failure));
    if (waits) {
      QTRY_COMPARE(window->edStatus.text(), QStringLiteral(" STATUS: COM7 等待设备重新连接…"));
      QCOMPARE(window->btnSwitch.text(), QStringLiteral("关闭串口"));
      QVERIFY(!window->ImageOn.isVisible());
    } else {
      QTRY_COMPARE(window->btnSwitch.text(), QStringLiteral("打开串口"));
      QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: COM7 Port lost: %1")
                                            .arg(QString::fromLocal8Bit(failure.Message())));
    }
    QVERIFY(!window->Comm1->PortOpen());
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

  // A failed open says what the user can do, where the system's answer tells enough.
  void aFailedOpenSaysWhatToDo_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("advice");
    QTest::newRow("no permission, the device's group named")
        << "/dev/null" << EACCES << "设备属于用户组 root，请把用户加入该组";
    QTest::newRow("no permission, no device to look at")
        << "ttyGONE" << EACCES << "请把用户加入设备所属的用户组（Debian 上是 dialout）";
    QTest::newRow("in use") << "COM7" << EBUSY << "设备正被其他程序使用";
    QTest::newRow("vanished between listing and opening")
        << "COM7" << ENOENT << "设备不存在，或已被拔出";
    QTest::newRow("no port chosen") << "" << ENOENT << "没有选择串口";
    QTest::newRow("nothing more to say") << "COM7" << EIO << "";
  }
  void aFailedOpenSaysWhatToDo() {
#ifdef Q_OS_WIN
    QSKIP("the advice and the system's words are Linux's here (errno, /dev, groups)");
#endif
    QFETCH(QString, port);
    QFETCH(int, code);
    QFETCH(QString, advice);
    ui::TFrmMainPlatform platform;
    platform.Comm.OpenDevice = [code](std::string_view) {
      return platform::OpenResult{nullptr, Outcome::Of(Status::Failed, code)};
    };
    platform.PortListSource = scratch_.PathText();
    platform.SettingsFile = scratch_.Path() + QStringLiteral("/settings.ini");
    ui::TFrmMain window(std::move(platform));
    if (!port.isEmpty()) window.ComboBox1.addItem(port);
    window.ComboBox1.setCurrentIndex(port.isEmpty() ? -1 : 0);
    window.ComboBox1Change();
    window.btnSwitchClick();
    QVERIFY(!window.Comm1->PortOpen());
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));
    const QString text = watcher_->boxes[0].text;
    QVERIFY2(text.contains(QString::fromLocal8Bit(platform::SystemErrorText(code))),
             qPrintable(text));
    const QStringList lines = text.split(u'\n');
    if (advice.isEmpty())
      QCOMPARE(lines.size(), 2);  // the port and the reason, nothing more
    else
      QVERIFY2(lines.size() == 3 && lines[2].contains(advice), qPrintable(text));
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
