// The 线路 menu and the line's signals in the status strip: over a real pseudo-terminal (no
// modem lines: grey lamps, switches that say so, flow control read back from the line) and
// over the scripted device (lamps that follow the lines, switches and Break that reach it, line
// errors counted per open), and the flow-control choice kept between runs.
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <memory>

#include "platform/serial_device.h"
#include "tests/support/fake_serial_device.h"
#include "tests/support/pty_pair.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/window/frm_main.h"

namespace {

QString LampState(const QLabel& lamp) {
  return lamp.property("lamp").toString();
}

QStringList LampStates(const ui::LineSignalsPanel& strip) {
  return {LampState(strip.CtsLamp), LampState(strip.DsrLamp), LampState(strip.RiLamp),
          LampState(strip.DcdLamp)};
}

QByteArray AllByteValues() {
  QByteArray bytes(256, '\0');
  for (int i = 0; i < 256; ++i)
    bytes[i] = static_cast<char>(i);
  return bytes;
}

// Keys that hands press by habit in a terminal: copy and paste, find previous, the text keys
// of an edit box, clear, close, quit, and the function keys.
QList<QKeySequence> HabitualKeys() {
  QList<QKeySequence> keys;
  for (const char* key : {"Ctrl+Shift+C", "Ctrl+Shift+V", "Ctrl+Shift+G", "Ctrl+C", "Ctrl+V",
                          "Ctrl+X", "Ctrl+A", "Ctrl+F", "Ctrl+Z", "Ctrl+L", "Ctrl+W", "Ctrl+Q"})
    keys << QKeySequence(QString::fromLatin1(key));
  for (int f = 0; f < 12; ++f)
    keys << QKeySequence(Qt::Key(Qt::Key_F1 + f));
  return keys;
}

bool IsCtrlAndALetter(const QKeySequence& key) {
  return key.count() == 1 && key[0].keyboardModifiers() == Qt::ControlModifier &&
         key[0].key() >= Qt::Key_A && key[0].key() <= Qt::Key_Z;
}

std::uint32_t DtrCode(const platform::LineState& state) {
  return (state.flags & platform::dcb::kDtrControlMask) >> platform::dcb::kDtrControlShift;
}

}  // namespace

class LineSignalsTest : public QObject {
  Q_OBJECT

 private:
  ui_test::ScratchFolder scratch_;
  std::unique_ptr<ui_test::ModalWatcher> watcher_;
  std::shared_ptr<test_support::FakeLine> line_;

  QString SettingsFile() const { return scratch_.Path() + QStringLiteral("/settings.ini"); }

  // A window whose one port is `port`: a pseudo-terminal's path, or any name for the scripted
  // device.
  std::unique_ptr<ui::TFrmMain> MakeWindow(const QString& port, bool scripted) {
    ui::TFrmMainPlatform platform;
    if (scripted) platform.Comm.OpenDevice = test_support::OpenerFor(line_);
    platform.PortListSource = scratch_.PathText();  // no ports of the machine's
    platform.SettingsFile = SettingsFile();
    auto window = std::make_unique<ui::TFrmMain>(std::move(platform));
    window->ComboBox1.addItem(port);
    window->ComboBox1.setCurrentIndex(window->ComboBox1.count() - 1);
    window->ComboBox1Change();
    window->show();
    return window;
  }

  bool OpenScripted(ui::TFrmMain& window) {
    window.btnSwitchClick();
    return window.Comm1->PortOpen() &&
           line_->WaitUntil([](const test_support::FakeLine& l) { return l.ReadPendingLocked(); });
  }

 private slots:
  void init() {
    line_ = std::make_shared<test_support::FakeLine>();
    watcher_ = std::make_unique<ui_test::ModalWatcher>();
    QFile::remove(SettingsFile());
  }
  void cleanup() {
    QVERIFY2(watcher_->boxes.empty(),
             watcher_->boxes.empty() ? "" : qPrintable(watcher_->boxes.front().text));
    watcher_.reset();
  }

  void theMenuFollowsSendWithShortcutsOfItsOwn() {
    auto window = MakeWindow(QStringLiteral("COM7"), true);
    QStringList titles;
    for (QAction* menu : window->menuBar()->actions())
      titles << menu->text();
    const qsizetype line = titles.indexOf(QStringLiteral("线路"));
    QVERIFY2(line > 0, qPrintable(titles.join(u' ')));
    QCOMPARE(titles.at(line - 1), QStringLiteral("发送"));
    QCOMPARE(titles.at(line + 1), QStringLiteral("记录"));
    for (const QString& title : titles)
      QVERIFY2(!title.contains(u'&'), qPrintable(title));

    // DTR, RTS and a Break have shortcuts, without Alt, that nothing else in the window has; a
    // held Break and the flow control, chosen rarely, are the menu's alone.
    QMenu* menu = window->menuBar()->findChild<QMenu*>(QStringLiteral("LineMenu"));
    QVERIFY(menu != nullptr);
    QSet<QString> ours;
    QStringList keyed;
    QStringList unkeyed;
    for (QAction* item : menu->actions()) {
      if (item->isSeparator()) continue;
      const QKeySequence key = item->shortcut();
      (key.isEmpty() ? unkeyed : keyed) << item->objectName();
      if (key.isEmpty()) continue;
      QVERIFY2(!(key[0].keyboardModifiers() & Qt::AltModifier), qPrintable(item->text()));
      QVERIFY2(!ours.contains(key.toString()), qPrintable(item->text()));
      ours.insert(key.toString());
    }
    QCOMPARE(keyed, (QStringList{"DtrAction", "RtsAction", "SendBreakAction"}));
    QCOMPARE(unkeyed,
             (QStringList{"HoldBreakAction", "Flow none", "Flow rts-cts", "Flow xon-xoff"}));
    for (QAction* other : window->findChildren<QAction*>()) {
      if (menu->actions().contains(other)) continue;
      for (const QKeySequence& key : other->shortcuts())
        QVERIFY2(!ours.contains(key.toString()),
                 qPrintable(other->objectName() + u' ' + other->text() + u' ' + key.toString()));
    }
  }

  // No two of the window's actions share a key. The habitual keys are left to the text areas,
  // but for the find and the About box; and nothing that changes the line (its signals, its
  // flow control, what goes out on it) sits on one of them, nor on Ctrl and a letter.
  void noKeyIsSharedAndNoneThatChangesTheLineIsHabitual() {
    auto window = MakeWindow(QStringLiteral("COM7"), true);
    window->QuickSendsFeature.OpenDialog();
    auto* dialog = window->findChild<ui::QuickSendDialog*>(QStringLiteral("QuickSendDialog"));
    QVERIFY(dialog);
    for (int i = 1; i <= 9; ++i) {
      QTest::mouseClick(&dialog->AddButton, Qt::LeftButton);
      dialog->NameEdit.setText(QStringLiteral("command %1").arg(i));
      dialog->ContentEdit.setPlainText(QStringLiteral("AT"));
    }
    dialog->close();
    ui::SequenceList sequences;
    for (int i = 1; i <= 9; ++i)
      sequences.push_back({QStringLiteral("sequence %1").arg(i),
                           1,
                           {{ui::StepKind::SendText, "AT", {}, 0, false}}});
    window->SequencesFeature->SetList(sequences);

    QHash<QString, QString> owners;  // a key, and the action that has it
    for (QAction* action : window->findChildren<QAction*>()) {
      for (const QKeySequence& key : action->shortcuts()) {
        QVERIFY2(!owners.contains(key.toString()),
                 qPrintable(key.toString() + u' ' + owners.value(key.toString()) + u' ' +
                            action->objectName()));
        owners.insert(key.toString(), action->objectName());
      }
    }
    QCOMPARE(owners.value(QStringLiteral("Ctrl+9")), QStringLiteral("QuickSend 9"));
    QCOMPARE(owners.value(QStringLiteral("Ctrl+Shift+9")), QStringLiteral("RunSequence 9"));

    const QHash<QString, QString> intended = {{QStringLiteral("Ctrl+F"), QStringLiteral("Find")},
                                              {QStringLiteral("F1"), QStringLiteral("About")}};
    for (const QKeySequence& key : HabitualKeys()) {
      const QString owner = owners.value(key.toString());
      QVERIFY2(owner.isEmpty() || owner == intended.value(key.toString()),
               qPrintable(key.toString() + u' ' + owner));
    }

    QStringList changingTheLine = {QStringLiteral("DtrAction"), QStringLiteral("RtsAction"),
                                   QStringLiteral("SendBreakAction"),
                                   QStringLiteral("HoldBreakAction"), QStringLiteral("CancelFile")};
    for (const ui::FlowControl flow : ui::kFlowControls)
      changingTheLine << window->LineFeature.FlowItem(flow).objectName();
    for (int i = 1; i <= 9; ++i)
      changingTheLine << QStringLiteral("QuickSend %1").arg(i)
                      << QStringLiteral("RunSequence %1").arg(i);
    const QList<QKeySequence> habitual = HabitualKeys();
    for (auto owner = owners.cbegin(); owner != owners.cend(); ++owner) {
      if (!changingTheLine.contains(owner.value())) continue;
      const QKeySequence key(owner.key());
      QVERIFY2(!habitual.contains(key) && !IsCtrlAndALetter(key),
               qPrintable(owner.key() + u' ' + owner.value()));
    }
  }

  // Pressed in the receive area, the habitual keys do there what they do in a terminal (copy)
  // or nothing, and never reach the line; the line's own keys still do.
  void habitualKeysInTheReceiveAreaLeaveTheLineAlone() {
    line_->SetModemLines(0);
    auto window = MakeWindow(QStringLiteral("COM7"), true);
    ui::LineSignalsPanel& strip = window->LineFeature.Panel;
    QVERIFY(OpenScripted(*window));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->Memo1.AppendBytes("to copy");
    window->Memo1.SelectAll();
    window->Memo1.setFocus();
    QApplication::clipboard()->clear();
    const std::vector<std::string> calls = line_->ControlCalls();
    const std::size_t statesSet = line_->LineStatesSet().size();

    QTest::keyClick(&window->Memo1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("to copy"));
    for (const char* key : {"Ctrl+Shift+V", "Ctrl+Shift+G", "Ctrl+Shift+N", "Ctrl+Shift+X",
                            "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+Z", "Ctrl+L", "Ctrl+W"}) {
      const QKeyCombination combination = QKeySequence(QString::fromLatin1(key))[0];
      QTest::keyClick(&window->Memo1, combination.key(), combination.keyboardModifiers());
    }
    QVERIFY(window->LineFeature.FlowItem(ui::FlowControl::None).isChecked());
    QCOMPARE(strip.FlowLabel.text(), QStringLiteral("流控：无"));
    QVERIFY(!window->Comm1->Outx_CtsFlow());
    QVERIFY(!window->Comm1->Outx_XonXoffFlow());
    QVERIFY(!strip.HoldBreakAction.isChecked());
    QCOMPARE(line_->ControlCalls(), calls);
    QCOMPARE(line_->LineStatesSet().size(), statesSet);
    QCOMPARE(window->edTx.text(), QStringLiteral("Tx:0"));

    QTest::keyClick(&window->Memo1, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(line_->ControlCalls().back(), std::string("DTR off"));
    window->btnSwitchClick();
  }

  void overAPseudoTerminalTheLampsAreGreyAndEveryByteArrives() {
    test_support::PtyPair device;
    auto window = MakeWindow(QString::fromStdString(device.slavePath()), false);
    ui::LineSignalsPanel& strip = window->LineFeature.Panel;
    // Closed: nothing can be switched.
    QVERIFY(!strip.DtrSwitch.isEnabled());
    QVERIFY(!strip.BreakButton.isEnabled());
    window->btnSwitchClick();
    QVERIFY(window->Comm1->PortOpen());
    QCOMPARE(LampStates(strip), QStringList(4, QStringLiteral("none")));
    QVERIFY(!strip.CtsLamp.isEnabled());
    QVERIFY(strip.CtsLamp.toolTip().contains(QStringLiteral("没有调制解调器线路")));
    for (QToolButton* button : {&strip.DtrSwitch, &strip.RtsSwitch}) {
      QVERIFY(!button->isEnabled());
      QVERIFY2(button->toolTip().contains(QStringLiteral("没有调制解调器线路")),
               qPrintable(button->toolTip()));
    }
    QVERIFY(strip.BreakButton.isEnabled());  // a pseudo-terminal takes a break

    // Shown in hexadecimal, which shows a zero byte too.
    window->cbRecHex.setChecked(true);
    const QByteArray all = AllByteValues();
    QByteArray groups;
    for (char byte : all)
      groups += all.mid(static_cast<unsigned char>(byte), 1).toHex().toUpper() + ' ';
    QVERIFY(device.WriteToSlave(all.toStdString()));
    QVERIFY(QTest::qWaitFor([&] { return window->Memo1.Bytes().size() == groups.size(); }, 10000));
    QCOMPARE(window->Memo1.Bytes(), groups);
    QTRY_COMPARE(window->edRx.text(), QStringLiteral("Rx:256"));
    QCOMPARE(LampStates(strip), QStringList(4, QStringLiteral("none")));
    window->btnSwitchClick();
  }

  void flowControlReachesThePseudoTerminalAtOpenAndAtOnce() {
    test_support::PtyPair device;
    auto window = MakeWindow(QString::fromStdString(device.slavePath()), false);
    ui::LineSignalsPanel& strip = window->LineFeature.Panel;
    window->LineFeature.FlowItem(ui::FlowControl::RtsCts).trigger();  // chosen while closed
    window->btnSwitchClick();
    QVERIFY(window->Comm1->PortOpen());
    std::optional<test_support::PtyPair::LineSettings> settings = device.SlaveLineSettings();
    if (!settings) QSKIP("the device's end cannot see the line's settings here (Wine's relay)");
    QVERIFY(settings->rtsCts);
    QVERIFY(!settings->xonXoffOutput);
    const QString status = window->edStatus.text();

    window->LineFeature.FlowItem(ui::FlowControl::XonXoff).trigger();  // on the open port
    settings = device.SlaveLineSettings();
    QVERIFY(!settings->rtsCts);
    QVERIFY(settings->xonXoffOutput);
    QVERIFY(settings->xonXoffInput);
    QCOMPARE(strip.FlowLabel.text(), QStringLiteral("流控：XON/XOFF"));
    QCOMPARE(window->edStatus.text(), status);  // the stored status line is as it was

    window->LineFeature.FlowItem(ui::FlowControl::None).trigger();
    settings = device.SlaveLineSettings();
    QVERIFY(!settings->rtsCts);
    QVERIFY(!settings->xonXoffOutput);
    QVERIFY(!settings->xonXoffInput);
    window->btnSwitchClick();
  }

  void theFlowControlChoiceSurvivesARestart() {
    {
      auto window = MakeWindow(QStringLiteral("COM7"), true);
      QVERIFY(window->LineFeature.FlowItem(ui::FlowControl::None).isChecked());  // none at first
      QVERIFY(!window->Comm1->Outx_CtsFlow());
      window->LineFeature.FlowItem(ui::FlowControl::RtsCts).trigger();
    }
    auto window = MakeWindow(QStringLiteral("COM7"), true);
    ui::LineSignalsPanel& strip = window->LineFeature.Panel;
    QVERIFY(window->LineFeature.FlowItem(ui::FlowControl::RtsCts).isChecked());
    QCOMPARE(strip.FlowLabel.text(), QStringLiteral("流控：RTS/CTS"));
    QVERIFY(window->Comm1->Outx_CtsFlow());
    QCOMPARE(window->Comm1->RtsControl(), serial::TRtsControl::RtsHandshake);
    QVERIFY(!window->Comm1->Outx_XonXoffFlow());

    // With RTS/CTS the driver has RTS: the switch says so and cannot be used.
    line_->SetModemLines(0);
    QVERIFY(OpenScripted(*window));
    QVERIFY(!strip.RtsSwitch.isEnabled());
    QVERIFY(strip.RtsSwitch.toolTip().contains(QStringLiteral("RTS/CTS")));
    QVERIFY(strip.DtrSwitch.isEnabled());
    window->LineFeature.FlowItem(ui::FlowControl::None).trigger();
    QVERIFY(strip.RtsSwitch.isEnabled());
    QVERIFY(strip.RtsSwitch.isChecked());
    window->btnSwitchClick();
  }

  void theLampsFollowTheLines() {
    line_->SetModemLines(platform::kModemCts);
    auto window = MakeWindow(QStringLiteral("COM7"), true);
    ui::LineSignalsPanel& strip = window->LineFeature.Panel;
    QVERIFY(OpenScripted(*window));
    const QString lit = QStringLiteral("lit"), unlit = QStringLiteral("unlit");
    QCOMPARE(LampStates(strip), (QStringList{lit, unlit, unlit, unlit}));
    line_->SetModemLines(platform::kModemDsr | platform::kModemRlsd);
    QTRY_COMPARE(LampStates(strip), (QStringList{unlit, lit, unlit, lit}));
    line_->SetModemLines(platform::kModemRing);
    QTRY_COMPARE(LampStates(strip), (QStringList{unlit, unlit, lit, unlit}));
    QVERIFY(strip.RiLamp.toolTip().contains(QStringLiteral("有效")));
    window->btnSwitchClick();
    QCOMPARE(LampStates(strip), (QStringList{unlit, unlit, unlit, unlit}));
    QVERIFY(!strip.RiLamp.isEnabled());
  }

  void theSwitchesAndBreakReachTheDevice() {
    line_->SetModemLines(0);
    auto window = MakeWindow(QStringLiteral("COM7"), true);
    ui::LineSignalsPanel& strip = window->LineFeature.Panel;
    QVERIFY(OpenScripted(*window));
    QVERIFY(strip.DtrSwitch.isChecked());  // raised at open, as the stored settings say
    QVERIFY(strip.RtsSwitch.isChecked());
    QTest::mouseClick(&strip.DtrSwitch, Qt::LeftButton);
    QVERIFY(!strip.DtrSwitch.isChecked());
    QTest::mouseClick(&strip.RtsSwitch, Qt::LeftButton);
    QVERIFY(!strip.RtsSwitch.isChecked());
    QCOMPARE(line_->ControlCalls(), (std::vector<std::string>{"DTR off", "RTS off"}));

    // A Break of 250 ms: held, then released by itself.
    QTest::mouseClick(&strip.BreakButton, Qt::LeftButton);
    QCOMPARE(line_->ControlCalls().back(), std::string("Break on"));
    QVERIFY(!strip.BreakButton.isEnabled());
    QTRY_COMPARE(line_->ControlCalls().back(), std::string("Break off"));
    QTRY_VERIFY(strip.BreakButton.isEnabled());

    // A held Break lasts until the port closes.
    strip.HoldBreakAction.trigger();
    QCOMPARE(line_->ControlCalls().back(), std::string("Break on"));
    QTest::qWait(400);
    QCOMPARE(line_->ControlCalls().back(), std::string("Break on"));
    window->btnSwitchClick();
    QCOMPARE(line_->ControlCalls().back(), std::string("Break off"));
    QVERIFY(!strip.HoldBreakAction.isChecked());

    // The user's DTR and RTS hold over the reopen.
    QVERIFY(OpenScripted(*window));
    QVERIFY(!strip.DtrSwitch.isChecked());
    QVERIFY(!strip.RtsSwitch.isChecked());
    QCOMPARE(DtrCode(line_->LineStatesSet().back()), 0u);
    strip.DtrAction.trigger();  // the menu item does what the switch does
    QCOMPARE(line_->ControlCalls().back(), std::string("DTR on"));
    QVERIFY(strip.DtrSwitch.isChecked());
    window->btnSwitchClick();
  }

  void aRefusedSwitchIsToldAndShowsTheLineAsItIs() {
    line_->SetModemLines(0);
    line_->SetControlOutcome(platform::Outcome::Of(platform::Status::Failed, EIO));
    auto window = MakeWindow(QStringLiteral("COM7"), true);
    QVERIFY(OpenScripted(*window));
    QTest::mouseClick(&window->LineFeature.Panel.DtrSwitch, Qt::LeftButton);
    QVERIFY(window->LineFeature.Panel.DtrSwitch.isChecked());  // still raised
    QCOMPARE(watcher_->boxes.size(), std::size_t{1});
    QVERIFY(watcher_->boxes.front().text.contains(QStringLiteral("DTR")));
    watcher_->boxes.clear();
    window->btnSwitchClick();
  }

  void lineErrorsAreCountedPerOpen() {
    auto window = MakeWindow(QStringLiteral("COM7"), true);
    ui::LineSignalsPanel& strip = window->LineFeature.Panel;
    QVERIFY(OpenScripted(*window));
    line_->SetClearErrors(platform::Outcome::Success(),
                          platform::kErrorFrame | platform::kErrorBreak);
    QVERIFY(line_->RaiseLineEvent(platform::kEventErr));
    QTRY_COMPARE(strip.Counts(), (ui::LineErrorCounts{1, 0, 0, 1}));
    line_->SetClearErrors(platform::Outcome::Success(),
                          platform::kErrorRxParity | platform::kErrorOverrun);
    QVERIFY(line_->RaiseLineEvent(platform::kEventErr));
    QTRY_COMPARE(strip.Counts(), (ui::LineErrorCounts{1, 1, 1, 1}));
    // The label's whole text (elided in a strip too short for it, as under Wine's fonts).
    QCOMPARE(strip.ErrorCountsText.Text(), QStringLiteral("帧错误 1  校验错误 1  溢出 1  Break 1"));
    window->btnSwitchClick();
    QVERIFY(OpenScripted(*window));
    QCOMPARE(strip.Counts(), ui::LineErrorCounts{});
    window->btnSwitchClick();
  }
};

QTEST_MAIN(LineSignalsTest)
#include "line_signals_test.moc"
