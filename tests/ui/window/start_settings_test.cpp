// The command line's choices in the window at start, on real pseudo-terminals: the port chosen
// in the box, the line settings in their boxes and on the far terminal, the flow control for
// the run only, --open, a port that does not open, and ports the list does not name (a device,
// a network port, opened through ser2net).
#include <QFile>
#include <QTest>
#include <memory>

#include "tests/support/pty_pair.h"
#include "tests/support/ser2net_server.h"
#include "tests/ui/support/checked.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "tests/ui/support/scratch_port_list.h"
#include "ui/window/frm_main.h"

namespace {

const QString kOfferOpen = QStringLiteral("打开串口");
const QString kOfferClose = QStringLiteral("关闭串口");

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i)
    items.append(box.itemText(i));
  return items;
}

// Opens the drop-down, which reads the list first, and closes it again.
void ReadTheListAgain(QComboBox& box) {
  QTest::keyClick(&box, Qt::Key_F4);
  box.hidePopup();
}

QString ChosenDescription(const QComboBox& box) {
  return box.currentData(ui::kPortDescriptionRole).toString();
}

}  // namespace

class StartSettingsTest : public QObject {
  Q_OBJECT

 private:
  // The window as main makes it: shown, then given the command line's choices.
  std::unique_ptr<ui::TFrmMain> MakeWindow(const ui::StartSettings& start) {
    ui::TFrmMainPlatform platform;
    platform.PortListSource = ports_->Source();
    platform.SettingsFile = settings_.Path() + QStringLiteral("/settings.ini");
    auto window = std::make_unique<ui::TFrmMain>(std::move(platform));
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get(), 5000)) qWarning("window not active");
    window->UseStartSettings(start);
    return window;
  }

  static ui::StartSettings PortOnly(const std::string& port, bool open = false) {
    ui::StartSettings start;
    start.port = port;
    start.open = open;
    return start;
  }

  ui_test::ScratchFolder settings_;
  std::unique_ptr<ui_test::ScratchPortList> ports_;
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

 private slots:
  void init() {
    ports_ = std::make_unique<ui_test::ScratchPortList>();
    QFile::remove(settings_.Path() + QStringLiteral("/settings.ini"));
    watcher_ = std::make_unique<ui_test::ModalWatcher>();
  }
  void cleanup() {
    watcher_.reset();
    ports_.reset();
  }

  void everySettingLandsInTheWindowAndOnTheLine() {
    test_support::PtyPair device;
    ui::StartSettings start;
    start.port = device.slavePath();
    start.baudRate = 57600;
    start.byteSize = serial::TByteSize::_7;
    start.parity = serial::TParity::Even;
    start.stopBits = serial::TStopBits::_2;
    start.flow = ui::FlowControl::RtsCts;
    start.open = true;
    {
      auto window = MakeWindow(start);
      const QString name = QString::fromStdString(device.slavePath());
      QCOMPARE(window->ComboBox1.currentText(), name);
      QCOMPARE(window->ComboBox2.currentText(), QStringLiteral("57600"));
      QVERIFY(!window->ComboBox2.isEditable());  // a listed rate is picked, not typed
      QCOMPARE(window->ComboBox3.currentText(), QStringLiteral("Even"));
      QCOMPARE(window->ComboBox4.currentText(), QStringLiteral("7"));
      QCOMPARE(window->ComboBox5.currentText(), QStringLiteral("2"));
      QCOMPARE(window->Comm1->ByteSize(), serial::TByteSize::_7);
      QCOMPARE(window->Comm1->Parity(), serial::TParity::Even);
      QCOMPARE(window->Comm1->StopBits(), serial::TStopBits::_2);
      QVERIFY(window->LineFeature.FlowItem(ui::FlowControl::RtsCts).isChecked());

      QVERIFY(window->Comm1->PortOpen());
      QCOMPARE(window->btnSwitch.text(), kOfferClose);
      QCOMPARE(window->edStatus.text(),
               QStringLiteral(" STATUS: %1 Opened 57600 Even 7 2").arg(name));
      QVERIFY(watcher_->boxes.empty());
      // Where the test's end can see the far terminal's settings (not through Wine's relay).
      if (const auto line = device.SlaveLineSettings()) {
        QCOMPARE(line->baudRate, 57600u);
        QVERIFY(!line->oddParity);  // even: the sense a pseudo-terminal keeps
        QVERIFY(!line->stickParity);
        QVERIFY(line->twoStopBits);
        QVERIFY(line->rtsCts);
      }
      // Bytes go both ways on the port it opened.
      window->Memo2.setPlainText(QStringLiteral("ping"));
      QTest::mouseClick(&window->btnSend, Qt::LeftButton);
      QCOMPARE(device.ReadFromSlave(4), std::optional<std::string>("ping"));
    }
    // The flow control was this run's: the next run starts with the menu's kept choice.
    auto next = MakeWindow({});
    QVERIFY(next->LineFeature.FlowItem(ui::FlowControl::None).isChecked());
    QCOMPARE(next->ComboBox2.currentText(), QStringLiteral("9600"));
  }

  void aRateOfTheUsersOwnIsTypedIntoTheBox_data() {
    QTest::addColumn<quint32>("rate");
    QTest::newRow("six digits, as the box takes") << quint32(250000);
    QTest::newRow("seven digits, longer than a typed rate") << quint32(3000000);
  }

  void aRateOfTheUsersOwnIsTypedIntoTheBox() {
    QFETCH(quint32, rate);
    test_support::PtyPair device;
    ui::StartSettings start = PortOnly(device.slavePath(), true);
    start.baudRate = rate;
    auto window = MakeWindow(start);
    QVERIFY(window->ComboBox2.isEditable());
    QCOMPARE(window->ComboBox2.currentText(), QString::number(rate));
    QCOMPARE(window->Comm1->BaudRate(), rate);
    QVERIFY(window->Comm1->PortOpen());
    if (const auto line = device.SlaveLineSettings()) QCOMPARE(line->baudRate, rate);
    QVERIFY(watcher_->boxes.empty());
  }

  void withoutOpenThePortIsOnlyChosen() {
    test_support::PtyPair device;
    auto window = MakeWindow(PortOnly(device.slavePath()));
    const QString name = QString::fromStdString(device.slavePath());
    QCOMPARE(window->ComboBox1.currentText(), name);
    QVERIFY(!window->Comm1->PortOpen());
    QCOMPARE(window->btnSwitch.text(), kOfferOpen);
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: COM Port Closed"));
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);  // the user opens it
    QVERIFY(window->Comm1->PortOpen());
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: %1 Opened 9600 None 8 1").arg(name));
  }

  // A script named at start runs once the port is open: what it sends reaches the device.
  void aScriptNamedAtStartRunsOnceThePortIsOpen() {
    test_support::PtyPair device;
    ui_test::ScratchFolder folder;
    const QString script = folder.Path() + QStringLiteral("/hello.lua");
    {
      QFile file(script);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("send('hello\\r')\n");
    }
    ui::StartSettings start = PortOnly(device.slavePath(), true);
    start.script = QFile::encodeName(script).toStdString();
    auto window = MakeWindow(start);
    QVERIFY(window->Comm1->PortOpen());
    std::string received;
    QTRY_VERIFY_WITH_TIMEOUT((received += device.ReadAvailable(), received == "hello\r"), 10000);
  }

  void aPortThatDoesNotOpenGetsTheUsualBox() {
    auto window = MakeWindow(PortOnly("ttyNOSUCH", true));
    QVERIFY(!window->Comm1->PortOpen());
    QCOMPARE(window->btnSwitch.text(), kOfferOpen);
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyNOSUCH"));
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));
    QCOMPARE(watcher_->boxes[0].caption, QStringLiteral("警告"));
    QVERIFY2(watcher_->boxes[0].text.startsWith(QStringLiteral("无法打开串口 ttyNOSUCH\n")),
             qPrintable(watcher_->boxes[0].text));
    QVERIFY(window->edStatus.text().startsWith(QStringLiteral(" STATUS: ttyNOSUCH ")));
  }

  void aListedPortIsChosenAmongTheOthers() {
    ports_->Add(QStringLiteral("ttyA"));
    ports_->Add(QStringLiteral("ttyB"));
    ports_->Add(QStringLiteral("ttyC"));
    auto window = MakeWindow(PortOnly("ttyB"));
    QCOMPARE(Items(window->ComboBox1), QStringList({"ttyA", "ttyB", "ttyC"}));
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyB"));
    QCOMPARE(window->Comm1->CommName(), std::string("ttyB"));
  }

  void aPortTheListDoesNotNameStaysInTheBoxForTheRun_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("description");
    QTest::newRow("an RFC 2217 port")
        << QStringLiteral("rfc2217://127.0.0.1:2217") << QStringLiteral("网络端口（RFC 2217）");
    QTest::newRow("a raw TCP port")
        << QStringLiteral("tcp://[::1]:4000") << QStringLiteral("网络端口（TCP）");
    QTest::newRow("a device the list does not name") << QStringLiteral("ttyGONE") << QString();
  }

  void aPortTheListDoesNotNameStaysInTheBoxForTheRun() {
    QFETCH(QString, port);
    QFETCH(QString, description);
    ports_->Add(QStringLiteral("ttyZ"));
    auto window = MakeWindow(PortOnly(port.toStdString()));
    QCOMPARE(Items(window->ComboBox1), QStringList({"ttyZ", port}));  // after the listed ones
    QCOMPARE(window->ComboBox1.currentText(), port);
    QCOMPARE(ChosenDescription(window->ComboBox1), description);
    QCOMPARE(window->Comm1->CommName(), port.toStdString());

    // The list read again (the drop-down reads it as it opens) keeps it, chosen and described.
    ports_->Add(QStringLiteral("ttyA"));
    ReadTheListAgain(window->ComboBox1);
    QCOMPARE(Items(window->ComboBox1), QStringList({"ttyA", "ttyZ", port}));
    QCOMPARE(window->ComboBox1.currentText(), port);
    QCOMPARE(ChosenDescription(window->ComboBox1), description);
    // The user picks another port: it is still there to go back to.
    window->ComboBox1.setFocus();
    while (window->ComboBox1.currentIndex() > 0)
      QTest::keyClick(&window->ComboBox1, Qt::Key_Up);
    QCOMPARE(window->Comm1->CommName(), std::string("ttyA"));
    ports_->Add(QStringLiteral("ttyB"));
    ReadTheListAgain(window->ComboBox1);
    QCOMPARE(Items(window->ComboBox1), QStringList({"ttyA", "ttyB", "ttyZ", port}));
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("ttyA"));
  }

  // A network port given at start opens through the same engine calls.
  void aNetworkPortOpensThroughSer2net() {
    if (test_support::Ser2netServer::Program().empty())
      QSKIP("ser2net is missing: tools/install-deps.sh test installs it");
    test_support::PtyPair device;
    test_support::Ser2netServer ser2net(test_support::Ser2netDeviceOf(device),
                                        test_support::Ser2netServer::Accepter::Rfc2217);
    ui::StartSettings start = PortOnly(ser2net.PortName(), true);
    start.baudRate = 115200;
    start.byteSize = serial::TByteSize::_7;
    start.parity = serial::TParity::Odd;
    auto window = MakeWindow(start);
    // The connection is made ahead, off the window's thread, before Comm1 opens it.
    QTRY_VERIFY_WITH_TIMEOUT(window->Comm1->PortOpen(), 10000);
    QCOMPARE(window->ComboBox1.currentText(), QString::fromStdString(ser2net.PortName()));
    if (const auto line = device.SlaveLineSettings()) {
      QCOMPARE(line->baudRate, 115200u);
      QVERIFY(line->oddParity);
      QVERIFY(!line->stickParity);
    }
    QVERIFY(device.WriteToSlave("pong"));
    QTRY_VERIFY_WITH_TIMEOUT(window->Memo1.Text().contains(QStringLiteral("pong")), 10000);
  }
};

QTEST_MAIN(StartSettingsTest)
#include "start_settings_test.moc"
