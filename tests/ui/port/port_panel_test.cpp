// The port panel against real pseudo-terminals: opening and closing with the two looks and the
// status line, the settings boxes reaching Comm1 and the line, a baud rate of the user's own,
// the key filter, the warnings, failed opens and a device that goes away.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <memory>

#include "tests/support/pty_pair.h"
#include "tests/ui/support/checked.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/window/frm_main.h"

namespace {

const QString kOfferOpen = QStringLiteral("打开串口");
const QString kOfferClose = QStringLiteral("关闭串口");
const QString kBadRate = QStringLiteral("波特率设定有误\n 请重新输入");

// Picks an item the way a user does with the keyboard; every item passed on the way is picked
// in turn, as it is for the user.
void Pick(QComboBox& box, int index) {
  while (box.currentIndex() < index)
    QTest::keyClick(&box, Qt::Key_Down);
  while (box.currentIndex() > index)
    QTest::keyClick(&box, Qt::Key_Up);
  QCOMPARE(box.currentIndex(), index);
}

// Types into the baud-rate box as the user does: the keys go to the box, which has the focus.
void Type(QComboBox& box, const QString& text) {
  for (QChar c : text)
    QTest::keyClick(&box, c.toLatin1());
}

}  // namespace

class PortPanelTest : public QObject {
  Q_OBJECT

 private:
  // A window over an empty port tree whose port box offers the given path as its port.
  std::unique_ptr<ui::TFrmMain> MakeWindow(const std::string& portPath) {
    ui::TFrmMainPlatform platform;
    platform.PortListSource = ports_.PathText();
    auto window = std::make_unique<ui::TFrmMain>(std::move(platform));
    // The first item is shown without being picked; the port is added after it and picked as
    // a user does.
    window->ComboBox1.addItem(QStringLiteral("ttyNONE"));
    window->ComboBox1.addItem(QString::fromStdString(portPath));
    Pick(window->ComboBox1, window->ComboBox1.count() - 1);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get(), 5000)) qWarning("window not active");
    return window;
  }

  static void LooksClosed(const ui::TFrmMain& window) {
    QCOMPARE(window.btnSwitch.text(), kOfferOpen);
    for (const QComboBox* box : {&window.ComboBox1, &window.ComboBox2, &window.ComboBox3,
                                 &window.ComboBox4, &window.ComboBox5}) {
      QVERIFY2(box->isEnabled(), qPrintable(box->objectName()));
    }
    QVERIFY(!window.btnSend.isEnabled());
    QVERIFY(window.ImageOff.isVisible());
    QVERIFY(!window.ImageOn.isVisible());
  }

  static void LooksOpen(const ui::TFrmMain& window) {
    QCOMPARE(window.btnSwitch.text(), kOfferClose);
    for (const QComboBox* box : {&window.ComboBox1, &window.ComboBox2, &window.ComboBox3,
                                 &window.ComboBox4, &window.ComboBox5}) {
      QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
    }
    QVERIFY(window.btnSend.isEnabled());
    QVERIFY(!window.ImageOff.isVisible());
    QVERIFY(window.ImageOn.isVisible());
  }

  ui_test::ScratchFolder ports_;
  // Always there, so that a box nobody expected is seen and closed instead of waiting forever.
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

 private slots:
  void initTestCase() {
    ports_.MakeFolder("sys/class/tty");
    ports_.MakeFolder("dev");
  }
  void init() { watcher_ = std::make_unique<ui_test::ModalWatcher>(); }
  void cleanup() { watcher_.reset(); }

  void openAndCloseShowTheLooksAndTheStatus() {
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    const QString name = QString::fromStdString(device.slavePath());

    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    CHECKED(LooksOpen(*window));
    QVERIFY(window->Comm1->PortOpen());
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: %1 Opened 9600 None 8 1").arg(name));
    // Where the device's end can see the line's settings (not through Wine's relay).
    if (const auto line = device.SlaveLineSettings()) QCOMPARE(line->baudRate, 9600u);
    QCOMPARE(window->edStatus.cursorPosition(), 0);  // a long status shows its beginning

    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    CHECKED(LooksClosed(*window));
    QVERIFY(!window->Comm1->PortOpen());
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: COM Port Closed"));
    QVERIFY(watcher_->boxes.empty());

    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);  // the port opens again
    CHECKED(LooksOpen(*window));
    QVERIFY(window->Comm1->PortOpen());
  }

  void settingsReachComm_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("status");
    QTest::newRow("odd parity") << "ComboBox3" << 1 << "9600 Odd 8 1";
    QTest::newRow("space parity") << "ComboBox3" << 4 << "9600 Space 8 1";
    QTest::newRow("5 data bits") << "ComboBox4" << 0 << "9600 None 5 1";
    QTest::newRow("7 data bits") << "ComboBox4" << 2 << "9600 None 7 1";
    // The device refuses 1.5 stop bits with 8 data bits: the rest reaches the line, the window
    // says so, and the status line shows what the device runs at.
    QTest::newRow("1.5 stop bits") << "ComboBox5" << 1 << "9600 None 8 1";
    QTest::newRow("2 stop bits") << "ComboBox5" << 2 << "9600 None 8 2";
    QTest::newRow("300 baud") << "ComboBox2" << 1 << "300 None 8 1";
    QTest::newRow("115200 baud") << "ComboBox2" << 12 << "115200 None 8 1";
  }
  void settingsReachComm() {
    QFETCH(QString, box);
    QFETCH(int, index);
    QFETCH(QString, status);
#ifdef Q_OS_WIN
    // Wine's port over a pseudo-terminal reads back what the terminal keeps: 8 data bits always,
    // and it takes 1.5 stop bits as 1 without refusing.
    if (status.contains(QStringLiteral(" 7 ")) || (box == "ComboBox5" && index == 1))
      QSKIP("what Wine's port over a pseudo-terminal cannot show");
#endif
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    auto* combo = window->findChild<QComboBox*>(box);
    QVERIFY(combo);
    CHECKED(Pick(*combo, index));
    const serial::TComm& comm = *window->Comm1;
    if (box == "ComboBox3") QCOMPARE(int(comm.Parity()), index);
    if (box == "ComboBox4") QCOMPARE(int(comm.ByteSize()), index);
    if (box == "ComboBox5") QCOMPARE(int(comm.StopBits()), index);
    if (box == "ComboBox2") QCOMPARE(QString::number(comm.BaudRate()), combo->currentText());

    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QVERIFY(comm.PortOpen());
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: %1 Opened %2")
                                          .arg(QString::fromStdString(device.slavePath()), status));
    // A pseudo-terminal keeps the rate and the stop bits it is given (it forces 8 data bits
    // without parity whatever it is told).
    if (const auto line = device.SlaveLineSettings()) {
      QCOMPARE(QString::number(line->baudRate), status.section(' ', 0, 0));
      QCOMPARE(line->twoStopBits, status.endsWith(" 2"));
    }
    const bool refused = box == "ComboBox5" && index == 1;
    QCOMPARE(watcher_->boxes.size(), std::size_t(refused ? 1 : 0));
    if (refused) {
      QCOMPARE(watcher_->boxes[0].caption, QStringLiteral("警告"));
      QVERIFY(watcher_->boxes[0].text.contains(QStringLiteral("1.5 位停止位只能配 5 位数据位")));
      QVERIFY(watcher_->boxes[0].text.contains(QStringLiteral("9600 None 8 1")));
    }
  }

  void portNamePickedReachesComm() {
    test_support::PtyPair first, second;
    auto window = MakeWindow(first.slavePath());
    QCOMPARE(window->Comm1->CommName(), first.slavePath());
    window->ComboBox1.addItem(QString::fromStdString(second.slavePath()));
    CHECKED(Pick(window->ComboBox1, window->ComboBox1.count() - 1));
    QCOMPARE(window->Comm1->CommName(), second.slavePath());
    CHECKED(Pick(window->ComboBox1, window->ComboBox1.findText("ttyNONE")));
    QCOMPARE(window->Comm1->CommName(), std::string("ttyNONE"));
  }

  void ownRateMakesTheBoxEditableAndAListedRateEndsIt() {
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    QComboBox& rate = window->ComboBox2;
    CHECKED(Pick(rate, 0));
    QVERIFY(rate.isEditable());
    QCOMPARE(rate.count(), 13);
    QCOMPARE(rate.currentIndex(), 0);
    QCOMPARE(rate.currentText(), QStringLiteral("输入特定值"));
    QCOMPARE(rate.lineEdit()->selectedText(), QStringLiteral("输入特定值"));
    QCOMPARE(rate.lineEdit()->maxLength(), 6);
    QCOMPARE(window->Comm1->BaudRate(), 300u);  // the last listed rate passed on the way up
    QTRY_VERIFY(rate.hasFocus());

    Type(rate, "57");
    QVERIFY(rate.isEditable());
    QCOMPARE(rate.currentText(), QStringLiteral("57"));
    QCOMPARE(window->Comm1->BaudRate(), 57u);

    CHECKED(Pick(rate, 12));  // "115200" from the list
    QVERIFY(!rate.isEditable());
    QCOMPARE(rate.count(), 13);
    QCOMPARE(rate.currentText(), QStringLiteral("115200"));
    QCOMPARE(window->Comm1->BaudRate(), 115200u);

    CHECKED(Pick(rate, 0));  // once more: a new field that filters like the first
    QVERIFY(rate.isEditable());
    Type(rate, "1a2");
    QCOMPARE(rate.currentText(), QStringLiteral("12"));
  }

  void typedRateOpensThePortAtThatRate() {
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    CHECKED(Pick(window->ComboBox2, 0));
    Type(window->ComboBox2, "250000");
    QCOMPARE(window->Comm1->BaudRate(), 250000u);
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QVERIFY(window->Comm1->PortOpen());
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: %1 Opened 250000 None 8 1")
                                          .arg(QString::fromStdString(device.slavePath())));
    if (const auto line = device.SlaveLineSettings()) QCOMPARE(line->baudRate, 250000u);
  }

  void typedLeadingZerosReadAsTheNumber() {
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    CHECKED(Pick(window->ComboBox2, 0));
    Type(window->ComboBox2, "0096");
    QCOMPARE(window->Comm1->BaudRate(), 96u);
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QCOMPARE(window->ComboBox2.currentText(), QStringLiteral("0096"));
    QVERIFY(window->edStatus.text().contains(" Opened 96 None 8 1"));
  }

  void keyFilterTakesDigitsAndBackspaceOnly_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("field");
    const int none = Qt::NoModifier;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << none << "12";
    QTest::newRow("capital letter") << int(Qt::Key_Z) << "Z" << int(Qt::ShiftModifier) << "12";
    QTest::newRow("hex digit") << int(Qt::Key_F) << "f" << none << "12";
    QTest::newRow("blank") << int(Qt::Key_Space) << " " << none << "12";
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << none << "12";
    QTest::newRow("plus") << int(Qt::Key_Plus) << "+" << none << "12";
    QTest::newRow("full stop") << int(Qt::Key_Period) << "." << none << "12";
    QTest::newRow("dollar") << int(Qt::Key_Dollar) << "$" << none << "12";
    QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << none << "12";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier) << "12";
    QTest::newRow("Chinese character")
        << int(Qt::Key_unknown) << QStringLiteral("中") << none << "12";
    QTest::newRow("full-width digit")
        << int(Qt::Key_unknown) << QStringLiteral("５") << none << "12";
    QTest::newRow("digit 0") << int(Qt::Key_0) << "0" << none << "120";
    QTest::newRow("digit 9") << int(Qt::Key_9) << "9" << none << "129";
    QTest::newRow("keypad digit") << int(Qt::Key_5) << "5" << int(Qt::KeypadModifier) << "125";
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << none << "1";
  }
  void keyFilterTakesDigitsAndBackspaceOnly() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, field);
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    QComboBox& rate = window->ComboBox2;
    CHECKED(Pick(rate, 0));
    Type(rate, "12");
    QCOMPARE(rate.currentText(), QStringLiteral("12"));
    QSignalSpy entered(rate.lineEdit(), &QLineEdit::returnPressed);
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(&rate, &press);
    QApplication::sendEvent(&rate, &release);
    QCOMPARE(rate.currentText(), field);
    QCOMPARE(rate.count(), 13);    // nothing typed became an item
    QCOMPARE(entered.count(), 0);  // Enter never reached the field
    QCOMPARE(QString::number(window->Comm1->BaudRate()), field);
  }

  void keyFilterWorksOnTheListTooAndLeavesNavigation() {
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    QComboBox& rate = window->ComboBox2;
    QTest::keyClick(&rate, Qt::Key_Space);  // a list opens its drop-down on a blank
    QVERIFY(!rate.view()->isVisible());
    QTest::keyClick(&rate, Qt::Key_Down);  // arrows are no characters: they pick
    QCOMPARE(rate.currentText(), QStringLiteral("10416"));
    QCOMPARE(window->Comm1->BaudRate(), 10416u);
  }

  void pastedTextKeepsItsDigitsOnly_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("field");
    QTest::newRow("digits and letters") << "12ab34"
                                        << "1234";
    QTest::newRow("blanks around") << " 2500 "
                                   << "2500";
    QTest::newRow("a signed number") << "-96"
                                     << "96";
    QTest::newRow("no digit at all") << QStringLiteral("波特率") << "";
    QTest::newRow("digits only") << "115200"
                                 << "115200";
  }
  void pastedTextKeepsItsDigitsOnly() {
    QFETCH(QString, clipboard);
    QFETCH(QString, field);
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    QComboBox& rate = window->ComboBox2;
    CHECKED(Pick(rate, 0));
    QTest::keyClick(&rate, Qt::Key_Backspace);  // the prompt was selected: the field is empty
    QCOMPARE(rate.currentText(), QString());
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&rate, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rate.currentText(), field);
    rate.lineEdit()->selectAll();
    rate.lineEdit()->paste();  // the edit's own paste (its menu, a middle click) alike
    QCOMPARE(rate.currentText(), field);
  }

  void badRateWarnsAndKeepsThePortClosed_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("clearFirst");
    QTest::newRow("the prompt left in the field") << "" << false;
    QTest::newRow("an emptied field") << "" << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("zeros") << "000" << false;
  }
  void badRateWarnsAndKeepsThePortClosed() {
    QFETCH(QString, typed);
    QFETCH(bool, clearFirst);
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    // The box on and the timer off: the timer must not follow the box on a refused open.
    window->cbAutoSend.setChecked(true);
    window->Timer1.stop();
    CHECKED(Pick(window->ComboBox2, 0));
    if (clearFirst) QTest::keyClick(&window->ComboBox2, Qt::Key_Backspace);
    Type(window->ComboBox2, typed);
    window->btnSwitch.setFocus();
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));
    QCOMPARE(watcher_->boxes[0].caption, QStringLiteral("警告"));
    QCOMPARE(watcher_->boxes[0].text, kBadRate);
    QCOMPARE(watcher_->boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(watcher_->boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    CHECKED(LooksClosed(*window));
    QVERIFY(!window->Comm1->PortOpen());
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS:COM Port Closed"));
    QVERIFY(!window->Timer1.isActive());
    QTRY_COMPARE(window->focusWidget(), &window->ComboBox2);
  }

  void failedOpenStaysClosedAndSaysWhy_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("systemWords");
    QTest::addColumn<bool>("autoSend");
    ports_.MakeFile("plain-file");
#ifdef Q_OS_WIN
    const QString noSuchFile;  // the system's words there are its message table's, not strerror's
#else
    const QString noSuchFile = QString::fromLocal8Bit(std::strerror(ENOENT));
#endif
    QTest::newRow("no such device") << ports_.Path() + "/gone"
                                    << "Error opening serial port" << noSuchFile << false;
    QTest::newRow("no such device, auto-send on")
        << ports_.Path() + "/gone"
        << "Error opening serial port" << noSuchFile << true;
    QTest::newRow("a plain file") << ports_.Path() + "/plain-file"
                                  << "File handle is not a comm handle " << QString() << false;
  }
  void failedOpenStaysClosedAndSaysWhy() {
    QFETCH(QString, port);
    QFETCH(QString, reason);
    QFETCH(QString, systemWords);
    QFETCH(bool, autoSend);
    auto window = MakeWindow(port.toStdString());
    window->cbAutoSend.setChecked(autoSend);
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    CHECKED(LooksClosed(*window));
    QVERIFY(!window->Comm1->PortOpen());
    QCOMPARE(window->Timer1.isActive(), autoSend);
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: %1 %2").arg(port, reason));
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));
    QCOMPARE(watcher_->boxes[0].caption, QStringLiteral("警告"));
    QCOMPARE(watcher_->boxes[0].icon, QMessageBox::Warning);
    QVERIFY2(watcher_->boxes[0].text.contains(port), qPrintable(watcher_->boxes[0].text));
    QVERIFY2(watcher_->boxes[0].text.contains(reason.trimmed()),
             qPrintable(watcher_->boxes[0].text));
    QVERIFY2(watcher_->boxes[0].text.contains(systemWords), qPrintable(watcher_->boxes[0].text));
  }

  void portHeldByAnotherProgramStaysClosed() {
#ifdef Q_OS_WIN
    QSKIP("Wine opens a port that another program holds (Windows itself refuses)");
#endif
    test_support::PtyPair device;
    device.HoldExclusively();
    auto window = MakeWindow(device.slavePath());
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    CHECKED(LooksClosed(*window));
    QVERIFY(!window->Comm1->PortOpen());
    const QString port = QString::fromStdString(device.slavePath());
    QCOMPARE(window->edStatus.text(),
             QStringLiteral(" STATUS: %1 Error opening serial port").arg(port));
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));
    const QString busy = QString::fromLocal8Bit(std::strerror(EBUSY));
    QVERIFY2(watcher_->boxes[0].text.contains(busy), qPrintable(watcher_->boxes[0].text));
    // The holder is this test itself, which holds the device: named with its process number.
    const QString holder = QStringLiteral("%1（进程号 %2）")
                               .arg(QCoreApplication::applicationName().left(15))
                               .arg(QCoreApplication::applicationPid());
    QVERIFY2(watcher_->boxes[0].text.contains(holder), qPrintable(watcher_->boxes[0].text));
  }

  void queuesThatCannotBeSetUpEndTheSameWay() {
#ifdef Q_OS_WIN
    QSKIP("needs /dev/null, a character device that is no serial port");
#endif
    // A character device that is no serial port: the component throws, the window reports it.
    auto window = MakeWindow("/dev/null");
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    CHECKED(LooksClosed(*window));
    QVERIFY(!window->Comm1->PortOpen());
    QCOMPARE(window->edStatus.text(),
             QStringLiteral(" STATUS: /dev/null Cannot setup comm buffer"));
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));
    QVERIFY(watcher_->boxes[0].text.contains("Cannot setup comm buffer"));
  }

  void deviceThatGoesAwayClosesThePort() {
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    // Not waiting for it to come back (live_ports_test.cpp shows that).
    window->findChild<QAction*>("AutoReconnectAction")->setChecked(false);
    window->cbAutoSend.setChecked(true);
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    CHECKED(LooksOpen(*window));
    device.CloseMaster();
    QTRY_COMPARE_WITH_TIMEOUT(window->btnSwitch.text(), kOfferOpen, 10000);
    CHECKED(LooksClosed(*window));
    QVERIFY(!window->Comm1->PortOpen());
    // The status line says why, in the system's words.
    const QString lost =
        QStringLiteral(" STATUS: %1 Port lost: ").arg(QString::fromStdString(device.slavePath()));
    QVERIFY2(window->edStatus.text().startsWith(lost), qPrintable(window->edStatus.text()));
    QVERIFY2(window->edStatus.text().size() > lost.size(), qPrintable(window->edStatus.text()));
    QVERIFY(window->Timer1.isActive());  // follows cbAutoSend, as on any close
    QTest::qWait(200);                   // a second notice, if any, changes nothing
    QVERIFY(watcher_->boxes.empty());
    QCOMPARE(window->btnSwitch.text(), kOfferOpen);

    test_support::PtyPair replacement;  // a new device opens as usual
    window->ComboBox1.addItem(QString::fromStdString(replacement.slavePath()));
    CHECKED(Pick(window->ComboBox1, window->ComboBox1.count() - 1));
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    CHECKED(LooksOpen(*window));
    QVERIFY(window->Comm1->PortOpen());
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);  // the lost port's word is gone
    CHECKED(LooksClosed(*window));
    QCOMPARE(window->edStatus.text(), QStringLiteral(" STATUS: COM Port Closed"));
  }

  void autoSendTimerFollowsTheBoxAtOpenAndClose() {
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    window->cbAutoSend.setChecked(true);
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QVERIFY(window->Timer1.isActive());
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QVERIFY(window->Timer1.isActive());  // closing does not stop it
    window->cbAutoSend.setChecked(false);
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QVERIFY(!window->Timer1.isActive());
  }

  void closingTheWindowWithThePortOpenReleasesThePort() {
    test_support::PtyPair device;
    auto window = MakeWindow(device.slavePath());
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QVERIFY(window->Comm1->PortOpen());
    window->close();
    window.reset();  // the component closes the port on its way out
    auto next = MakeWindow(device.slavePath());
    QTest::mouseClick(&next->btnSwitch, Qt::LeftButton);
    QVERIFY(next->Comm1->PortOpen());
  }
};

QTEST_MAIN(PortPanelTest)
#include "port_panel_test.moc"
