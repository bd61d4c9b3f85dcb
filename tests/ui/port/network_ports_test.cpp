// Network ports in the real window: entries added through 端口 → 添加网络端口… (good and bad
// addresses), listed after the local ports, kept in the settings file, removed through
// 端口 → 移除网络端口; a tcp:// entry opened against a loopback server of the test's (bytes both
// ways, the address and "raw TCP" in the status line, the strip's word once per open); a refused
// port and an unknown host told in words in the failed-open box and the status line; a connect
// that does not hold up the window and is cancelled; and ser2net stopped and started again, a
// lost connection waited out and reconnected.
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <memory>
#include <optional>

#include "tests/support/loopback_server.h"
#include "tests/support/pty_pair.h"
#include "tests/support/ser2net_server.h"
#include "tests/ui/support/checked.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "tests/ui/support/scratch_port_list.h"
#include "ui/port/network_port_dialog.h"
#include "ui/port/raw_tcp_note.h"
#include "ui/window/frm_main.h"

namespace {

using test_support::LoopbackServer;
using test_support::Ser2netServer;

// The button's caption doubles as the state: it offers to open while the port is closed, and to
// close while it is open or waited for.
const QString kOfferOpen = QStringLiteral("打开串口");
const QString kOfferClose = QStringLiteral("关闭串口");
// Milliseconds. An upper limit only: the QTRY macros go on as soon as their condition holds.
constexpr int kWithin = 10000;

#ifdef Q_OS_WIN
// The one local port in the list, named in the platform's own style; network entries are expected
// after it.
const QString kLocalPort = QStringLiteral("COM7");
#else
const QString kLocalPort = QStringLiteral("ttyVQ");
#endif

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i)
    items.append(box.itemText(i));
  return items;
}

// How often the status strip was given the text.
int TimesShown(const QSignalSpy& strip, const QString& text) {
  // Counts messageChanged signals, not the text now showing. Clearing the strip emits an empty
  // text, which matches no wording looked for.
  int times = 0;
  for (const QList<QVariant>& call : strip)
    if (call.at(0).toString() == text) ++times;
  return times;
}

// Joins what the boxes said, so a failed "no box came up" check shows which one did.
QString BoxTexts(const ui_test::ModalWatcher& watcher) {
  QStringList texts;
  for (const ui_test::SeenBox& box : watcher.boxes)
    texts.append(box.text);
  return texts.join(QStringLiteral(" | "));
}

// For a name not in the box findText gives -1 and the result is an empty string, so a comparison
// with a real description fails instead of crashing.
QString DescriptionOf(const QComboBox& box, const QString& name) {
  return box.itemData(box.findText(name), ui::kPortDescriptionRole).toString();
}

}  // namespace

// Each test drives a real window through its menus, dialog and buttons, and reads the result from
// its public widgets and Comm1. The port list, settings folder and box watcher are made anew for
// every test and data row; the window is a local of the test, so it is gone before cleanup()
// removes the folder it writes to.
class NetworkPortsTest : public QObject {
  Q_OBJECT

 private:
  // Windows made within one test share the same settings.ini. That is how a next run is played:
  // drop the first window, then call this again.
  std::unique_ptr<ui::TFrmMain> MakeWindow() {
    ui::TFrmMainPlatform platform;
    platform.PortListSource = ports_->Source();
    platform.SettingsFile = folder_->Path() + "/settings.ini";
    auto window = std::make_unique<ui::TFrmMain>(std::move(platform));
    window->show();
    return window;
  }

  static ui::NetworkPortDialog* Dialog(ui::TFrmMain& window) {
    return window.findChild<ui::NetworkPortDialog*>(QStringLiteral("NetworkPortDialog"));
  }

  // Through 端口 → 添加网络端口…, as typed; the dialog's problem, empty when it took the entry.
  static QString Add(ui::TFrmMain& window, const QString& address, const QString& name) {
    // QVERIFY returns without a value and so cannot be used in a method that returns a string. A
    // missing step is reported as a marker in angle brackets instead, which the caller's
    // comparison then prints.
    QAction* item = window.findChild<QAction*>(QStringLiteral("AddNetworkPortAction"));
    if (!item) return QStringLiteral("<no item>");
    if (item->text() != QStringLiteral("添加网络端口…")) return QStringLiteral("<its text>");
    // This has to return with the dialog still open, because the typing below follows in the same
    // call. A dialog run by exec() would block here.
    item->trigger();
    ui::NetworkPortDialog* dialog = Dialog(window);
    if (!dialog || !dialog->isVisible()) return QStringLiteral("<no dialog>");
    QTest::keyClicks(&dialog->AddressEdit, address);
    QTest::keyClicks(&dialog->NameEdit, name);
    dialog->Buttons.button(QDialogButtonBox::Ok)->click();
    // A dialog that has closed itself on OK took the entry; one still showing refused it.
    if (!dialog->isVisible()) return {};
    // Read before Cancel closes the dialog, so the next Add() starts from a closed one.
    const QString problem = dialog->ProblemLabel.text();
    dialog->Buttons.button(QDialogButtonBox::Cancel)->click();
    // A dialog that stays open without words gets a marker, since an empty string would read as
    // success.
    return problem.isEmpty() ? QStringLiteral("<open without a problem>") : problem;
  }

  static QMenu* RemoveMenu(ui::TFrmMain& window) {
    return window.findChild<QMenu*>(QStringLiteral("RemoveNetworkPortMenu"));
  }

  // Shows 端口 → 移除网络端口 and chooses the item (none: it is only looked at); its items.
  QStringList ShowRemoveMenu(ui::TFrmMain& window, const QString& choose) {
    // A new watcher is needed because the item to choose is given when it is built. Whatever boxes
    // the old one had recorded go with it, so check those before calling this.
    watcher_ = std::make_unique<ui_test::ModalWatcher>(choose);
    QMenu* menu = RemoveMenu(window);
    if (!menu) return {QStringLiteral("<no menu>")};
    menu->popup(window.mapToGlobal(QPoint(10, 10)));
    // popup() returns at once, unlike exec(). Turning the event loop here gives the watcher its
    // chance to choose and the menu its chance to close; the limit keeps a menu that stays up from
    // hanging the test.
    if (!QTest::qWaitFor([menu] { return !menu->isVisible(); }, kWithin))
      return {QStringLiteral("<the menu stayed open>")};
    QStringList items;
    for (const QAction* action : menu->actions())
      items.append(action->text());
    return items;
  }

  // The click only starts the connect, so callers wait for PortOpen() or for the failure
  // themselves. A failed check leaves only this method, hence the CHECKED around each call.
  static void ChooseAndOpen(ui::TFrmMain& window, const QString& address) {
    const int index = window.ComboBox1.findText(address);
    QVERIFY2(index >= 0, qPrintable(address));
    window.ComboBox1.setCurrentIndex(index);
    // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user. The
    // comparison after it shows that the pick reached Comm1.
    emit window.ComboBox1.activated(index);  // as the user's pick
    QCOMPARE(window.Comm1->CommName(), address.toStdString());
    QTest::mouseClick(&window.btnSwitch, Qt::LeftButton);
  }

  // Null while no such box exists. One that is finished with may also still exist but be hidden,
  // so callers test for both.
  static QProgressDialog* ConnectBox(ui::TFrmMain& window) {
    return window.findChild<QProgressDialog*>(QStringLiteral("NetworkConnectBox"));
  }

  std::unique_ptr<ui_test::ScratchPortList> ports_;
  std::unique_ptr<ui_test::ScratchFolder> folder_;
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

 private slots:
  // Runs before each data row too, so every row starts with one local port and no kept entries.
  void init() {
    ports_ = std::make_unique<ui_test::ScratchPortList>();
    ports_->Add(kLocalPort);
    folder_ = std::make_unique<ui_test::ScratchFolder>();
    watcher_ = std::make_unique<ui_test::ModalWatcher>();
  }
  // Taken down in the reverse order of init().
  void cleanup() {
    watcher_.reset();
    folder_.reset();
    ports_.reset();
  }

  void entriesAreAddedListedAfterTheLocalPortsKeptAndRemoved() {
    auto window = MakeWindow();
    QCOMPARE(Items(window->ComboBox1), QStringList{kLocalPort});
    QVERIFY(!RemoveMenu(*window)->menuAction()->isEnabled());  // nothing to remove

    QCOMPARE(Add(*window, "tcp://192.0.2.7:4001", "Rack 3"), QString());
    // The address as a port name reads it (lower-case scheme), the name as typed.
    QCOMPARE(Add(*window, "RFC2217://[::1]:7000", "  bench  "), QString());
    // Entries stand in the order they were added; sorting would put rfc2217 before tcp.
    QCOMPARE(Items(window->ComboBox1),
             (QStringList{kLocalPort, "tcp://192.0.2.7:4001", "rfc2217://[::1]:7000"}));
    QCOMPARE(DescriptionOf(window->ComboBox1, "tcp://192.0.2.7:4001"), QStringLiteral("Rack 3"));
    QCOMPARE(DescriptionOf(window->ComboBox1, "rfc2217://[::1]:7000"), QStringLiteral("bench"));
    // The entry just added is chosen, for Comm1 as well.
    QCOMPARE(window->ComboBox1.currentText(), QStringLiteral("rfc2217://[::1]:7000"));
    QCOMPARE(window->Comm1->CommName(), std::string("rfc2217://[::1]:7000"));
    QVERIFY(RemoveMenu(*window)->menuAction()->isEnabled());

    // The new window of a next run, with the same settings file, lists them again.
    window.reset();
    window = MakeWindow();
    QCOMPARE(Items(window->ComboBox1),
             (QStringList{kLocalPort, "tcp://192.0.2.7:4001", "rfc2217://[::1]:7000"}));
    QCOMPARE(DescriptionOf(window->ComboBox1, "tcp://192.0.2.7:4001"), QStringLiteral("Rack 3"));

    // Item texts are address, two blanks, name. The list returned still holds the entry just
    // removed, because it is the menu as it was shown; the box below shows the removal.
    QCOMPARE(ShowRemoveMenu(*window, "tcp://192.0.2.7:4001  Rack 3"),
             (QStringList{"tcp://192.0.2.7:4001  Rack 3", "rfc2217://[::1]:7000  bench"}));
    QCOMPARE(Items(window->ComboBox1), (QStringList{kLocalPort, "rfc2217://[::1]:7000"}));
    window.reset();
    // The removal has to be in the settings file as well, or the entry would return with the next
    // window.
    window = MakeWindow();
    QCOMPARE(Items(window->ComboBox1), (QStringList{kLocalPort, "rfc2217://[::1]:7000"}));
  }

  void aBadAddressIsToldInTheDialogAndNotKept_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("problem");  // a part of what the dialog says
    QTest::newRow("empty") << ""
                           << "请输入地址";
    QTest::newRow("a local port's name") << "ttyUSB0"
                                         << "rfc2217:// 或 tcp:// 开头";
    QTest::newRow("another scheme") << "telnet://host:23"
                                    << "rfc2217:// 或 tcp:// 开头";
    QTest::newRow("no port") << "tcp://host"
                             << "地址无效";
    QTest::newRow("port 0") << "tcp://host:0"
                            << "1–65535";
    // One above the highest port, 65535.
    QTest::newRow("port too high") << "rfc2217://host:65536"
                                   << "1–65535";
    QTest::newRow("IPv6 without brackets") << "tcp://::1:4000"
                                           << "方括号";
    QTest::newRow("no host") << "tcp://:4000"
                             << "地址无效";
    // Bad only because the test has already added this address. The words name the entry that
    // holds it, "first".
    QTest::newRow("twice") << "tcp://192.0.2.7:4001"
                           << "已有这个地址：first";
  }
  void aBadAddressIsToldInTheDialogAndNotKept() {
    QFETCH(QString, address);
    QFETCH(QString, problem);
    auto window = MakeWindow();
    // The "twice" row needs this entry, and in the other rows it shows that a refusal leaves the
    // good ones alone.
    QCOMPARE(Add(*window, "tcp://192.0.2.7:4001", "first"), QString());
    const QString told = Add(*window, address, "second");
    // Had the dialog taken the address, Add() would return an empty string, which contains none of
    // the expected words.
    QVERIFY2(told.contains(problem), qPrintable(told));
    QCOMPARE(Items(window->ComboBox1), (QStringList{kLocalPort, "tcp://192.0.2.7:4001"}));
    window.reset();
    window = MakeWindow();
    // Read again from the settings file: the refused address was not written there either.
    QCOMPARE(Items(window->ComboBox1), (QStringList{kLocalPort, "tcp://192.0.2.7:4001"}));
  }

  void aRawTcpEntryOpensAgainstAServerAndSaysItsSettingsDoNotApply() {
    LoopbackServer server;
    const QString address = QString::fromStdString(server.Name("tcp"));
    auto window = MakeWindow();
    QCOMPARE(Add(*window, address, "loopback"), QString());
    QSignalSpy strip(window->statusBar(), &QStatusBar::messageChanged);

    // Opens twice to show that the note belongs to each open and not to the first one alone: the
    // count is 1 after the first and 2 after the second.
    for (int open = 1; open <= 2; ++open) {
      CHECKED(ChooseAndOpen(*window, address));
      QTRY_VERIFY_WITH_TIMEOUT(window->Comm1->PortOpen(), kWithin);
      // Comes after PortOpen() without a deadlock, since the system completes a connection to a
      // listening socket before the server accepts it.
      QVERIFY(server.Accept());
      QCOMPARE(window->btnSwitch.text(), kOfferClose);
      QCOMPARE(window->edStatus.text(),
               QStringLiteral(" STATUS: %1 Opened raw TCP, no line settings").arg(address));
      // Told once for this open.
      QCOMPARE(TimesShown(strip, ui::RawTcpNote::Words()), open);
      QCOMPARE(window->statusBar()->currentMessage(), ui::RawTcpNote::Words());

      // The length is given because the data starts with a zero byte, where a plain C string would
      // end: 3 bytes, 16 of text and CR LF make 21.
      const QByteArray in("\x00\xFF\xFF from the server\r\n", 21);
      QVERIFY(server.Send(in.toStdString()));
      QTRY_VERIFY_WITH_TIMEOUT(window->Memo1.Bytes().contains("from the server"), kWithin);
      window->Memo2.setPlainText(QStringLiteral("to the server"));
      QTest::mouseClick(&window->btnSend, Qt::LeftButton);
      // 13 is the length of "to the server".
      QCOMPARE(server.Receive(13), std::optional<std::string>("to the server"));

      QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
      QVERIFY(!window->Comm1->PortOpen());
      // The server has to see this connection end before the next round, whose Accept() is for a
      // new one.
      QVERIFY(server.SeesClose());
      // QStatusBar emits nothing when it is given the text it already shows, so without this the
      // second open would not be counted.
      window->statusBar()->clearMessage();
    }
    // Still 2: neither closing the port nor clearing the strip told the note again.
    QCOMPARE(TimesShown(strip, ui::RawTcpNote::Words()), 2);
    QVERIFY2(watcher_->boxes.empty(), qPrintable(BoxTexts(*watcher_)));
  }

  void failedConnectsAreToldInWords_data() {
    QTest::addColumn<QString>("address");  // empty: a loopback port nobody listens on
    QTest::addColumn<QString>("term");     // the status line's
    QTest::addColumn<QString>("advice");   // the box's
    QTest::newRow("refused") << ""
                             << "connection refused"
                             << "连接被拒绝（refused）";
    // The .invalid domain is reserved and never resolves, so this row does not depend on the
    // network the test runs in.
    QTest::newRow("no such host") << "tcp://no-such-host.invalid:4000"
                                  << "no such host"
                                  << "找不到主机（no such host）";
  }
  void failedConnectsAreToldInWords() {
    QFETCH(QString, address);
    QFETCH(QString, term);
    QFETCH(QString, advice);
    // Filled only for the row that needs it, and declared out here so that it lives until the test
    // ends.
    std::optional<LoopbackServer> closed;
    if (address.isEmpty()) {
      closed.emplace();
      // Having listened first gives a real port number; once listening stops, a connect to it is
      // refused.
      closed->StopListening();
      address = QString::fromStdString(closed->Name("tcp"));
    }
    auto window = MakeWindow();
    QCOMPARE(Add(*window, address, {}), QString());
    CHECKED(ChooseAndOpen(*window, address));
    // The failure arrives after the click has returned, so the box is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(watcher_->boxes.size(), std::size_t(1), kWithin);
    const QString box = watcher_->boxes.front().text;
    // The box starts with the address on a line of its own and carries the longer advice, while
    // the status line gets the short term.
    QVERIFY2(box.startsWith(QStringLiteral("无法打开串口 %1\n").arg(address)), qPrintable(box));
    QVERIFY2(box.contains(advice), qPrintable(box));
    QCOMPARE(window->edStatus.text(),
             QStringLiteral(" STATUS: %1 Error opening serial port: %2").arg(address, term));
    QCOMPARE(window->btnSwitch.text(), kOfferOpen);
    QVERIFY(!window->Comm1->PortOpen());
  }

  void aConnectThatTakesLongHoldsNothingUpAndIsCancelled() {
    // A server whose backlog is full leaves new connections unanswered until they time out.
    LoopbackServer silent(LoopbackServer::Backlog::Full);
    const QString address = QString::fromStdString(silent.Name("tcp"));
    auto window = MakeWindow();
    QCOMPARE(Add(*window, address, {}), QString());
    CHECKED(ChooseAndOpen(*window, address));
    // The click came back while the connect goes on: the window's loop runs, with the box up.
    QProgressDialog* box = ConnectBox(*window);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(box->labelText().contains(address));
    // Turns the event loop for 300 ms. The box still being up after that shows the connect is
    // pending and has neither failed nor opened.
    QTest::qWait(300);
    QVERIFY(box->isVisible());
    QVERIFY(!window->Comm1->PortOpen());

    QPushButton* cancel = box->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("取消"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The box may be deleted or merely hidden once cancelled; either will do.
    QTRY_VERIFY(!ConnectBox(*window) || !ConnectBox(*window)->isVisible());
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: %1 连接已取消").arg(address));
    QCOMPARE(window->btnSwitch.text(), kOfferOpen);

    // The attempt given up ends at its time-out and opens nothing, tells nothing.
    QTest::qWait(5500);
    QVERIFY(!window->Comm1->PortOpen());
    // The same words as before the wait: the late result of the abandoned attempt did not
    // overwrite them.
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: %1 连接已取消").arg(address));
    QVERIFY2(watcher_->boxes.empty(), qPrintable(BoxTexts(*watcher_)));
  }

  void aServerThatStopsIsWaitedForAndReconnected_data() {
    QTest::addColumn<bool>("autoReconnect");
    QTest::newRow("自动重连 on") << true;
    QTest::newRow("自动重连 off") << false;
  }
  void aServerThatStopsIsWaitedForAndReconnected() {
    QFETCH(bool, autoReconnect);
    // Fails instead of skipping, so a machine without ser2net cannot pass this test unnoticed.
    if (Ser2netServer::Program().empty()) QFAIL("ser2net is missing: tools/install-deps.sh test");
    // Declared before the server so that it outlives it: ser2net serves this pseudo-terminal as
    // its device.
    test_support::PtyPair pty;
    std::optional<Ser2netServer> ser2net;
    ser2net.emplace(test_support::Ser2netDeviceOf(pty), Ser2netServer::Accepter::Rfc2217);
    // Kept for the restart. The port is part of the entry's address, so a server that came back on
    // another one would never be found.
    const std::uint16_t port = ser2net->port();
    const QString address = QString::fromStdString(ser2net->PortName());

    auto window = MakeWindow();
    // Set before the port opens, so the choice is in place when the connection is lost.
    window->findChild<QAction*>(QStringLiteral("AutoReconnectAction"))->setChecked(autoReconnect);
    QCOMPARE(Add(*window, address, "ser2net"), QString());
    CHECKED(ChooseAndOpen(*window, address));
    QTRY_VERIFY_WITH_TIMEOUT(window->Comm1->PortOpen(), kWithin);
    QVERIFY(pty.WriteToSlave("before"));
    QTRY_VERIFY_WITH_TIMEOUT(window->Memo1.Bytes().endsWith("before"), kWithin);

    ser2net->Stop();
    if (!autoReconnect) {
      QTRY_COMPARE_WITH_TIMEOUT(window->btnSwitch.text(), kOfferOpen, kWithin);
      const QString status = window->edStatus.text();
      // The loss can reach the client as an orderly close or as a reset, so either wording is
      // accepted.
      QVERIFY2(status == QStringLiteral(" STATUS: %1 Port lost: Connection closed by the server")
                             .arg(address) ||
                   status.startsWith(
                       QStringLiteral(" STATUS: %1 Port lost: Connection reset").arg(address)),
               qPrintable(status));
      // Leaves time in which a try to connect again would show.
      QTest::qWait(700);
      QVERIFY(!window->Comm1->PortOpen());  // no try to connect again
      return;
    }
    // Waited for, with the loss's reason; the tries meet a refusal until it is back.
    QTRY_VERIFY_WITH_TIMEOUT(window->edStatus.text().contains("等待重新连接"), kWithin);
    QVERIFY2(
        window->edStatus.text().startsWith(QStringLiteral(" STATUS: %1 Port lost: ").arg(address)),
        qPrintable(window->edStatus.text()));
    // Still offers to close although the port is not open, since the button now ends the wait.
    QCOMPARE(window->btnSwitch.text(), kOfferClose);
    QVERIFY(!window->Comm1->PortOpen());
    // A refusal ends a first open with an error, but during the wait it only adds to the count.
    // The second try shows that the first refusal did not stop it.
    QTRY_VERIFY_WITH_TIMEOUT(window->edStatus.text().contains("（已试 2 次）"), kWithin);
    QVERIFY(!window->Comm1->PortOpen());

    ser2net.reset();
    // Same port as before, passed explicitly this time.
    ser2net.emplace(test_support::Ser2netDeviceOf(pty), Ser2netServer::Accepter::Rfc2217, port);
    // More than kWithin, since ser2net has to start first and a try has to fall after that.
    QTRY_VERIFY_WITH_TIMEOUT(window->Comm1->PortOpen(), 15000);
    QVERIFY2(window->edStatus.text().startsWith(QStringLiteral(" STATUS: %1 Opened").arg(address)),
             qPrintable(window->edStatus.text()));
    QVERIFY(pty.WriteToSlave("after"));
    // Memo1 kept what came before the loss, and the new bytes follow it directly.
    QTRY_VERIFY_WITH_TIMEOUT(window->Memo1.Bytes().endsWith("beforeafter"), kWithin);
    window->Memo2.setPlainText(QStringLiteral("back"));
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    QCOMPARE(pty.ReadFromSlave(4), std::optional<std::string>("back"));
  }

  void theOpenOrWaitedForEntryCannotBeRemoved() {
    LoopbackServer server;
    const QString address = QString::fromStdString(server.Name("tcp"));
    auto window = MakeWindow();
    QCOMPARE(Add(*window, address, {}), QString());
    CHECKED(ChooseAndOpen(*window, address));
    QTRY_VERIFY_WITH_TIMEOUT(window->Comm1->PortOpen(), kWithin);
    // Chooses nothing; the menu is shown so that its items can be read as the user would see them.
    ShowRemoveMenu(*window, {});
    QCOMPARE(Items(window->ComboBox1), (QStringList{kLocalPort, address}));
    const QList<QAction*> items = RemoveMenu(*window)->actions();
    QCOMPARE(items.size(), qsizetype(1));
    // The entry in use stays listed but greyed out. Only the open case is played here.
    QVERIFY(!items.front()->isEnabled());
    QCOMPARE(window->ComboBox1.currentText(), address);
  }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared.
QTEST_MAIN(NetworkPortsTest)
#include "network_ports_test.moc"
