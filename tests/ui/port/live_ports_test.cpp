// The live port list and reconnecting, as a user sees them: pseudo-terminals linked into a
// scratch /dev tree are the devices that come and go; the window watches that tree. A device
// that goes away while open is waited for and opened again when it comes back, under its name
// or, found by its serial number, under a new one.
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/serial_device.h"
#include "tests/support/pty_pair.h"
#include "tests/ui/support/checked.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/window/frm_main.h"

namespace {

namespace fs = std::filesystem;

const QString kOfferOpen = QStringLiteral("打开串口");
const QString kOfferClose = QStringLiteral("关闭串口");
// Seconds against a hang, not a measure of speed.
constexpr int kWithin = 10000;

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i)
    items.append(box.itemText(i));
  return items;
}

QString DescriptionOf(const QComboBox& box, const QString& name) {
  return box.itemData(box.findText(name), ui::kPortDescriptionRole).toString();
}

}  // namespace

class LivePortsTest : public QObject {
  Q_OBJECT

 private:
  // A device the test plugs in and pulls out: a pseudo-terminal linked into the scratch /dev.
  class Device {
   public:
    Device(const ui_test::ScratchFolder& tree, QString name)
        : tree_(tree), name_(std::move(name)) {}
    ~Device() {
      if (pty_) Unplug();
    }
    void Plug() {
      pty_ = std::make_unique<test_support::PtyPair>();
      tree_.MakeLink("dev/" + name_, QString::fromStdString(pty_->slavePath()));
    }
    // The far end goes (the open port sees the device leave), then its link.
    void Unplug() {
      pty_->CloseMaster();
      fs::remove(Link());
      pty_.reset();
    }
    test_support::PtyPair& pty() { return *pty_; }
    const QString& name() const { return name_; }

   private:
    fs::path Link() const { return fs::path(tree_.PathText()) / "dev" / name_.toStdString(); }
    const ui_test::ScratchFolder& tree_;
    QString name_;
    std::unique_ptr<test_support::PtyPair> pty_;
  };

  std::unique_ptr<ui::TFrmMain> MakeWindow() {
    ui::TFrmMainPlatform platform;
    platform.PortListSource = ports_->PathText();
    platform.SettingsFile = ports_->Path() + "/settings.ini";
    // The names the tree lists are opened in the tree, not in the machine's /dev.
    const std::string dev = ports_->PathText() + "/dev/";
    platform.Comm.OpenDevice = [dev](std::string_view name) {
      return platform::OpenSerialDevice(name.starts_with('/') ? std::string(name)
                                                              : dev + std::string(name));
    };
    platform.PortDescriber = [this](const std::string& source, const std::string& name) {
      const auto scripted = identities_.find(name);
      return scripted != identities_.end() ? scripted->second
                                           : platform::DescribePort(source, name);
    };
    auto window = std::make_unique<ui::TFrmMain>(std::move(platform));
    window->show();
    return window;
  }

  static QAction& AutoReconnect(ui::TFrmMain& window) {
    return *window.findChild<QAction*>("AutoReconnectAction");
  }

  static void Pick(QComboBox& box, const QString& name) {
    const int index = box.findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    while (box.currentIndex() < index)
      QTest::keyClick(&box, Qt::Key_Down);
    while (box.currentIndex() > index)
      QTest::keyClick(&box, Qt::Key_Up);
  }

  // Opens the chosen port with the button; the device answers both ways.
  static void OpenAndTalk(ui::TFrmMain& window, test_support::PtyPair& pty, const QByteArray& in,
                          const QByteArray& out) {
    if (window.btnSwitch.text() == kOfferOpen) QTest::mouseClick(&window.btnSwitch, Qt::LeftButton);
    QCOMPARE(window.btnSwitch.text(), kOfferClose);
    QVERIFY(window.Comm1->PortOpen());
    Talk(window, pty, in, out);
  }

  static void Talk(ui::TFrmMain& window, test_support::PtyPair& pty, const QByteArray& in,
                   const QByteArray& out) {
    const qsizetype before = window.Memo1.Bytes().size();
    QVERIFY(pty.WriteToSlave(in.toStdString()));
    QTRY_COMPARE_WITH_TIMEOUT(window.Memo1.Bytes().mid(before), in, kWithin);
    window.Memo2.setPlainText(QString::fromLatin1(out));
    QTest::mouseClick(&window.btnSend, Qt::LeftButton);
    QCOMPARE(pty.ReadFromSlave(std::size_t(out.size())), std::optional(out.toStdString()));
  }

  std::unique_ptr<ui_test::ScratchFolder> ports_;
  std::map<std::string, platform::PortIdentity> identities_;
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

 private slots:
  void initTestCase() {
#ifdef Q_OS_WIN
    QSKIP("plays ports coming and going in a Linux device tree (Windows tells by WM_DEVICECHANGE)");
#endif
  }
  void init() {
    ports_ = std::make_unique<ui_test::ScratchFolder>();
    ports_->MakeFolder("sys/class/tty");
    ports_->MakeFolder("dev");
    identities_.clear();
    watcher_ = std::make_unique<ui_test::ModalWatcher>();
  }
  void cleanup() {
    watcher_.reset();
    ports_.reset();
  }

  void portsThatComeAndGoFollowInTheBoxAndTheChosenStays() {
    Device b(*ports_, "ttyVB"), d(*ports_, "ttyVD");
    b.Plug();
    auto window = MakeWindow();
    QCOMPARE(Items(window->ComboBox1), QStringList{"ttyVB"});
    QCOMPARE(DescriptionOf(window->ComboBox1, "ttyVB"), QStringLiteral("伪终端"));
    d.Plug();
    QTRY_COMPARE_WITH_TIMEOUT(Items(window->ComboBox1), (QStringList{"ttyVB", "ttyVD"}), kWithin);
    CHECKED(Pick(window->ComboBox1, "ttyVD"));
    QCOMPARE(window->Comm1->CommName(), std::string("ttyVD"));

    // One before it in the sorted list: the chosen port stays chosen.
    Device a(*ports_, "ttyva");
    a.Plug();
    QTRY_COMPARE_WITH_TIMEOUT(Items(window->ComboBox1), (QStringList{"ttyva", "ttyVB", "ttyVD"}),
                              kWithin);
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyVD"));
    b.Unplug();
    QTRY_COMPARE_WITH_TIMEOUT(Items(window->ComboBox1), (QStringList{"ttyva", "ttyVD"}), kWithin);
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyVD"));
    QCOMPARE(window->Comm1->CommName(), std::string("ttyVD"));

    // The chosen one goes while the port is closed: it stays chosen, marked, in Comm1 too, also
    // while others come and go ...
    d.Unplug();
    QTRY_VERIFY_WITH_TIMEOUT(DescriptionOf(window->ComboBox1, "ttyVD").contains("（已拔出）"),
                             kWithin);
    QCOMPARE(Items(window->ComboBox1), (QStringList{"ttyva", "ttyVD"}));
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyVD"));
    QCOMPARE(window->Comm1->CommName(), std::string("ttyVD"));
    Device c(*ports_, "ttyVC");
    c.Plug();
    QTRY_COMPARE_WITH_TIMEOUT(Items(window->ComboBox1), (QStringList{"ttyva", "ttyVC", "ttyVD"}),
                              kWithin);
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyVD"));
    QCOMPARE(window->Comm1->CommName(), std::string("ttyVD"));

    // ... and when it comes back it is the one that opens.
    d.Plug();
    QTRY_COMPARE_WITH_TIMEOUT(DescriptionOf(window->ComboBox1, "ttyVD"), QStringLiteral("伪终端"),
                              kWithin);
    QCOMPARE(Items(window->ComboBox1), (QStringList{"ttyva", "ttyVC", "ttyVD"}));
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyVD"));
    CHECKED(OpenAndTalk(*window, d.pty(), "back", "here"));
    QVERIFY(watcher_->boxes.empty());
  }

  void openingTheDropDownReadsTheList_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("click") << false;
    QTest::newRow("F4") << true;
  }
  void openingTheDropDownReadsTheList() {
    QFETCH(bool, byKey);
    auto window = MakeWindow();
    QVERIFY(Items(window->ComboBox1).isEmpty());
    Device a(*ports_, "ttyVA");
    a.Plug();
    // No turn of the event loop in between: the watch cannot have read the list yet.
    if (byKey)
      QTest::keyClick(&window->ComboBox1, Qt::Key_F4);
    else
      QTest::mouseClick(&window->ComboBox1, Qt::LeftButton);
    QCOMPARE(Items(window->ComboBox1), QStringList{"ttyVA"});
    QCOMPARE(window->Comm1->CommName(), std::string("ttyVA"));
    window->ComboBox1.hidePopup();
  }

  void anOpenPortThatVanishesStaysMarkedUntilAnotherIsPicked() {
    Device a(*ports_, "ttyVA"), b(*ports_, "ttyVB");
    a.Plug();
    b.Plug();
    auto window = MakeWindow();
    AutoReconnect(*window).setChecked(false);
    CHECKED(Pick(window->ComboBox1, "ttyVB"));
    CHECKED(OpenAndTalk(*window, b.pty(), "hi", "yo"));
    b.Unplug();
    QTRY_COMPARE_WITH_TIMEOUT(window->btnSwitch.text(), kOfferOpen, kWithin);
    QTRY_VERIFY_WITH_TIMEOUT(DescriptionOf(window->ComboBox1, "ttyVB").contains("（已拔出）"),
                             kWithin);
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyVB"));
    QVERIFY2(window->edStatus.text().startsWith(" STATUS: ttyVB Port lost: "),
             qPrintable(window->edStatus.text()));
    // Other changes keep it there.
    Device c(*ports_, "ttyVC");
    c.Plug();
    QTRY_COMPARE_WITH_TIMEOUT(Items(window->ComboBox1), (QStringList{"ttyVA", "ttyVB", "ttyVC"}),
                              kWithin);
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyVB"));
    CHECKED(Pick(window->ComboBox1, "ttyVA"));
    QCOMPARE(Items(window->ComboBox1), (QStringList{"ttyVA", "ttyVC"}));
    QCOMPARE(window->Comm1->CommName(), std::string("ttyVA"));
    QVERIFY(watcher_->boxes.empty());
  }

  void aDeviceThatComesBackIsOpenedAgain() {
    Device a(*ports_, "ttyVA");
    a.Plug();
    auto window = MakeWindow();
    QVERIFY(AutoReconnect(*window).isChecked());  // on at first
    CHECKED(Pick(window->ComboBox3, "Even"));
    CHECKED(Pick(window->ComboBox2, "57600"));
    window->SpinEdit1.setValue(100000);  // auto-send, rarely enough not to disturb the test
    window->cbAutoSend.setChecked(true);
    CHECKED(OpenAndTalk(*window, a.pty(), "before", "sent-before"));
    const QString txBefore = window->edTx.text();

    a.Unplug();
    QTRY_COMPARE_WITH_TIMEOUT(window->edStatus.text(),
                              QStringLiteral(" STATUS: ttyVA 等待设备重新连接…"), kWithin);
    QCOMPARE(window->btnSwitch.text(), kOfferClose);  // the button ends the wait
    QVERIFY(!window->ImageOn.isVisible());
    QVERIFY(window->ImageOff.isVisible());
    QVERIFY(!window->btnSend.isEnabled());
    QVERIFY(!window->ComboBox2.isEnabled());
    QVERIFY(!window->Comm1->PortOpen());
    QTRY_VERIFY_WITH_TIMEOUT(DescriptionOf(window->ComboBox1, "ttyVA").contains("（已拔出）"),
                             kWithin);

    a.Plug();  // a new pseudo-terminal behind the same name
    QTRY_COMPARE_WITH_TIMEOUT(window->btnSwitch.text(), kOfferClose, kWithin);
    QTRY_VERIFY_WITH_TIMEOUT(window->Comm1->PortOpen(), kWithin);
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: ttyVA Opened 57600 Even 8 1"));
    QVERIFY(window->ImageOn.isVisible());
    QVERIFY(window->btnSend.isEnabled());
    if (const auto line = a.pty().SlaveLineSettings()) QCOMPARE(line->baudRate, 57600u);
    QVERIFY(window->Timer1.isActive());
    QCOMPARE(DescriptionOf(window->ComboBox1, "ttyVA"), QStringLiteral("伪终端"));
    CHECKED(Talk(*window, a.pty(), "after", "sent-after"));
    QCOMPARE(window->Memo1.Bytes(), QByteArray("beforeafter"));
    QVERIFY(window->edTx.text() != txBefore);  // counted on from before, not from nothing
    QVERIFY(watcher_->boxes.empty());
  }

  void aFileSendTheLossEndedIsNotResumed() {
    Device a(*ports_, "ttyVA");
    a.Plug();
    auto window = MakeWindow();
    CHECKED(OpenAndTalk(*window, a.pty(), "x", "y"));
    // Larger than the pseudo-terminal holds: pieces still wait when the device goes.
    const QString file = ports_->MakeFile("big.txt", QByteArray(4 * 1024 * 1024, 'f'));
    window->SendFile(file);
    a.Unplug();
    QTRY_COMPARE_WITH_TIMEOUT(window->edStatus.text(),
                              QStringLiteral(" STATUS: ttyVA 等待设备重新连接…"), kWithin);
    QTRY_COMPARE_WITH_TIMEOUT(watcher_->boxes.size(), std::size_t(1), kWithin);
    QVERIFY2(watcher_->boxes[0].text.startsWith(QStringLiteral("文件没有发送完")),
             qPrintable(watcher_->boxes[0].text));
    a.Plug();
    QTRY_VERIFY_WITH_TIMEOUT(window->Comm1->PortOpen(), kWithin);
    QTest::qWait(500);  // what would follow of the file has had time to arrive
    QCOMPARE(a.pty().ReadAvailable(), std::string());
    CHECKED(Talk(*window, a.pty(), "back", "again"));
  }

  void theUserEndsTheWait() {
    Device a(*ports_, "ttyVA");
    a.Plug();
    auto window = MakeWindow();
    CHECKED(OpenAndTalk(*window, a.pty(), "x", "y"));
    a.Unplug();
    QTRY_COMPARE_WITH_TIMEOUT(window->edStatus.text(),
                              QStringLiteral(" STATUS: ttyVA 等待设备重新连接…"), kWithin);
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QCOMPARE(window->btnSwitch.text(), kOfferOpen);
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: COM Port Closed"));
    QVERIFY(window->ComboBox2.isEnabled());
    a.Plug();
    QTRY_VERIFY_WITH_TIMEOUT(
        !DescriptionOf(window->ComboBox1, "ttyVA").contains(QStringLiteral("（已拔出）")), kWithin);
    QTest::qWait(300);  // a late reopen, if any, would show now
    QVERIFY(!window->Comm1->PortOpen());
    QCOMPARE(window->btnSwitch.text(), kOfferOpen);
  }

  void closingTheWindowEndsTheWait() {
    Device a(*ports_, "ttyVA");
    a.Plug();
    auto window = MakeWindow();
    CHECKED(OpenAndTalk(*window, a.pty(), "x", "y"));
    a.Unplug();
    QTRY_COMPARE_WITH_TIMEOUT(window->edStatus.text(),
                              QStringLiteral(" STATUS: ttyVA 等待设备重新连接…"), kWithin);
    window->close();
    window.reset();
    a.Plug();
    QTest::qWait(300);  // nothing is left that would open it
    // The port is free: another program (here the next window) opens it.
    auto next = MakeWindow();
    QCOMPARE(next->ComboBox1.currentText(), QStringLiteral("ttyVA"));
    CHECKED(OpenAndTalk(*next, a.pty(), "z", "w"));
  }

  void aNewNameWithTheSameSerialNumberIsTheSameDevice() {
    platform::PortIdentity adapter;
    adapter.vendor = "FTDI";
    adapter.model = "FT232R USB UART";
    adapter.serialNumber = "A50285BI";
    identities_["ttyVA"] = adapter;
    identities_["ttyVB"] = adapter;
    platform::PortIdentity stranger = adapter;
    stranger.serialNumber = "OTHER";
    identities_["ttyVC"] = stranger;

    Device a(*ports_, "ttyVA");
    a.Plug();
    auto window = MakeWindow();
    QCOMPARE(DescriptionOf(window->ComboBox1, "ttyVA"),
             QStringLiteral("FTDI FT232R USB UART S/N A50285BI"));
    CHECKED(OpenAndTalk(*window, a.pty(), "one", "two"));
    a.Unplug();
    QTRY_COMPARE_WITH_TIMEOUT(window->edStatus.text(),
                              QStringLiteral(" STATUS: ttyVA 等待设备重新连接…"), kWithin);

    Device c(*ports_, "ttyVC");  // another adapter of the same kind: not ours
    c.Plug();
    QTRY_VERIFY_WITH_TIMEOUT(Items(window->ComboBox1).contains("ttyVC"), kWithin);
    QVERIFY(!window->Comm1->PortOpen());
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyVA"));

    Device b(*ports_, "ttyVB");  // ours, back under a new name
    b.Plug();
    QTRY_VERIFY_WITH_TIMEOUT(window->Comm1->PortOpen(), kWithin);
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyVB"));
    QCOMPARE(window->Comm1->CommName(), std::string("ttyVB"));
    QCOMPARE(Items(window->ComboBox1), (QStringList{"ttyVB", "ttyVC"}));  // the old name is gone
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: ttyVB Opened 9600 None 8 1"));
    CHECKED(Talk(*window, b.pty(), "three", "four"));
    QCOMPARE(window->Memo1.Bytes(), QByteArray("onethree"));
  }

  void aLossThatWaitingWouldNotMendClosesThePort() {
    Device a(*ports_, "ttyVA");
    a.Plug();
    auto window = MakeWindow();
    CHECKED(OpenAndTalk(*window, a.pty(), "x", "y"));
    // The notice of a worker that met a failure other than the device leaving.
    window->Comm1RequestHangup(1, platform::Outcome::Of(platform::Status::Failed, EACCES));
    QCOMPARE(window->btnSwitch.text(), kOfferOpen);
    QVERIFY(!window->Comm1->PortOpen());
    QVERIFY2(window->edStatus.text().startsWith(" STATUS: ttyVA Port lost: "),
             qPrintable(window->edStatus.text()));
    QTest::qWait(300);
    QCOMPARE(window->btnSwitch.text(), kOfferOpen);  // no attempt to open again
  }

  void theChoiceIsKeptAcrossRuns() {
    auto window = MakeWindow();
    QAction* action = window->findChild<QAction*>("AutoReconnectAction");
    QVERIFY(action);
    QMenu* menu = window->menuBar()->findChild<QMenu*>("PortMenu");
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("端口"));
    QVERIFY(menu->actions().contains(action));
    QCOMPARE(action->text(), QStringLiteral("自动重连"));
    QVERIFY(action->isChecked());
    action->setChecked(false);
    window.reset();
    auto next = MakeWindow();
    QVERIFY(!AutoReconnect(*next).isChecked());
  }
};

QTEST_MAIN(LivePortsTest)
#include "live_ports_test.moc"
