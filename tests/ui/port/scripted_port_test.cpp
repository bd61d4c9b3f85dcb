// The window over a scripted device, for what a pseudo-terminal cannot show: why a port was
// lost, a hang-up of an earlier open arriving after the user opened again, a device that hangs
// up at every open or refuses opens for a while, and a line setting that the device refuses.
#include <QElapsedTimer>
#include <QTest>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/outcome.h"
#include "tests/support/fake_serial_device.h"
#include "tests/support/this_system.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "tests/ui/support/scratch_port_list.h"
#include "ui/window/frm_main.h"

Q_DECLARE_METATYPE(platform::Outcome)

namespace {

using platform::Outcome;
using platform::Status;

// A device that went away, in the words of a read under way: what a terminal whose device left
// answers on Linux; on Windows the driver's word for a removed device.
Outcome HungUp() {
  return test_support::RunningOnWindows() ? Outcome::DeviceGone()
                                          : Outcome::Of(Status::Failed, EIO);
}

// An open refused while another program holds the device (on Windows: access denied).
Outcome Busy() {
  return Outcome::Of(Status::Failed,
                     test_support::RunningOnWindows() ? test_support::AccessDeniedCode() : EBUSY);
}

QString WaitingAfterTries(int tries) {
  return QStringLiteral(" STATUS: COM7 等待设备重新连接…（已试 %1 次）").arg(tries);
}

}  // namespace

class ScriptedPortTest : public QObject {
  Q_OBJECT

 private:
  ui_test::ScratchFolder scratch_;
  std::unique_ptr<ui_test::ModalWatcher> watcher_;
  std::shared_ptr<test_support::FakeLine> line_;
  // The machine's port list (none of the machine's own ports); names COM7 when a test says so.
  std::unique_ptr<ui_test::ScratchPortList> ports_;
  // When the window opened the device, in milliseconds on clock_.
  QElapsedTimer clock_;
  std::vector<qint64> opens_;
  // While it gives a failure, opens fail with it.
  std::function<std::optional<Outcome>()> refusal_;
  // Scripts the line for each device handed out.
  std::function<void(test_support::FakeLine&)> eachOpen_;

  enum class Listed { No, Yes };

  // COM7 in the port box; Listed::Yes: the port list names it as well, as it does a device that
  // is still there.
  std::unique_ptr<ui::TFrmMain> MakeWindow(Listed listed = Listed::No) {
    if (listed == Listed::Yes) ports_->Add(QStringLiteral("COM7"));
    ui::TFrmMainPlatform platform;
    platform.Comm.OpenDevice = [this,
                                open = test_support::OpenerFor(line_)](std::string_view name) {
      opens_.push_back(clock_.elapsed());
      if (refusal_) {
        if (const std::optional<Outcome> refused = refusal_())
          return platform::OpenResult{nullptr, *refused};
      }
      if (eachOpen_) eachOpen_(*line_);
      return open(name);
    };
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
    opens_.clear();
    refusal_ = nullptr;
    eachOpen_ = nullptr;
    clock_.start();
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

  // A device that takes every open and hangs up at once, while the port list still names it, is
  // tried again after pauses that grow, not at once and without end; the status line says how
  // many tries were made.
  void aDeviceThatHangsUpAtEveryOpenIsTriedLessAndLessOften() {
    eachOpen_ = [](test_support::FakeLine& line) { line.ScriptRead({HungUp(), {}}); };
    auto window = MakeWindow(Listed::Yes);
    window->btnSwitchClick();  // the user's open, the first of them
    QTest::qWait(2000);
    const std::vector<qint64> opens = opens_;
    // The pauses after the user's open: 0.2 s, 0.5 s, 1 s: three tries at most in 2 s (at once,
    // without end, they were hundreds).
    QVERIFY2(opens.size() >= 2 && opens.size() <= 5, qPrintable(QString::number(opens.size())));
    const qint64 shortest[] = {190, 475, 950, 1900};  // a timer may end a little early
    for (std::size_t i = 1; i < opens.size(); ++i) {
      const qint64 gap = opens[i] - opens[i - 1];
      QVERIFY2(gap >= shortest[i - 1], qPrintable(QStringLiteral("gap %1: %2 ms").arg(i).arg(gap)));
    }
    QTRY_COMPARE(window->edStatus.text(), WaitingAfterTries(int(opens_.size()) - 1));
    QVERIFY(watcher_->boxes.empty());
  }

  // A device back in the list that refuses opens for longer than a few tries (another program
  // probes it, as ModemManager does a new modem) is tried on while the user waits, and read
  // once it opens.
  void aDeviceThatRefusesOpensForAWhileIsOpenedOnceItTakesThem() {
    auto window = MakeWindow(Listed::Yes);
    QVERIFY(Open(*window));
    const qint64 refusedUntil = clock_.elapsed() + 3000;
    refusal_ = [this, refusedUntil]() -> std::optional<Outcome> {
      if (clock_.elapsed() < refusedUntil) return Busy();
      return std::nullopt;
    };
    QVERIFY(line_->FinishPendingRead(HungUp()));
    QTRY_COMPARE_WITH_TIMEOUT(window->edStatus.text(), WaitingAfterTries(2), 5000);
    QVERIFY(!window->Comm1->PortOpen());
    QTRY_VERIFY_WITH_TIMEOUT(window->Comm1->PortOpen(), 15000);
    QVERIFY(opens_.back() >= refusedUntil);
    QVERIFY2(window->edStatus.text().startsWith(QStringLiteral(" STATUS: COM7 Opened")),
             qPrintable(window->edStatus.text()));
    QVERIFY(
        line_->WaitUntil([](const test_support::FakeLine& l) { return l.ReadPendingLocked(); }));
    line_->Receive("back");
    QTRY_COMPARE(window->Memo1.Bytes(), QByteArray("back"));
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
