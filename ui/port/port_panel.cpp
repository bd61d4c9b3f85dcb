// The port panel: the five line-setting boxes, the open/close button, the port's state and the
// looks of the window that follow from it, the status line, and a baud rate of the user's own.
// Threads: see frm_main.h.
#include <iterator>

#include "platform/network_address.h"
#include "platform/open_problem.h"
#include "platform/port_holder.h"
#include "ui/kit/conversions/integer_text.h"
#include "ui/kit/input/digits_validator.h"
#include "ui/kit/words.h"
#include "ui/port/network_failure_text.h"
#include "ui/window/frm_main.h"

namespace ui {
namespace {

// What the open/close button offers: to open a closed port, to close an open one.
// (Functions, not constants: a text is translated once the translator is there.)
QString OfferOpen() {
  return Words::tr("打开串口");
}
QString OfferClose() {
  return Words::tr("关闭串口");
}
// Item 0 of the baud-rate box: asks for a rate of the user's own.
QString OwnRate() {
  return Words::tr("输入特定值");
}
QString Warning() {
  return Words::tr("警告");
}

// How the window shows one state of the port.
struct PortLook {
  QString caption;       // btnSwitch
  bool settingsEnabled;  // the five line-setting boxes
  bool sendEnabled;      // btnSend
  bool lampLit;          // ImageOn shows rather than ImageOff
};

PortLook LookOf(TPortState state) {
  switch (state) {
    case TPortState::Closed:
      return {OfferOpen(), true, false, false};
    case TPortState::Open:
      // The settings the port was opened with stay in view and cannot change under it.
      return {OfferClose(), false, true, true};
    case TPortState::Waiting:
      // The settings are kept for the device's return; the button ends the wait.
      return {OfferClose(), false, false, false};
  }
  return {OfferOpen(), true, false, false};  // not reached: every state has its look above
}

QString FromComm(const std::string& text) {
  return QString::fromLocal8Bit(text);
}

// A status longer than its field shows its beginning, where the port's name is.
void ShowStatus(QLineEdit& status, const QString& text) {
  status.setText(text);
  status.setCursorPosition(0);
}

// A line state in the status line's words: rate, parity, data bits, stop bits, as the boxes
// name them.
QString LineSettingsText(const platform::LineState& state) {
  static const char* const kParities[] = {"None", "Odd", "Even", "Mark", "Space"};
  static const char* const kStopBits[] = {"1", "1.5", "2"};
  const QString parity = state.parity < std::size(kParities)
                             ? QString::fromLatin1(kParities[state.parity])
                             : QString::number(state.parity);
  const QString stopBits = state.stopBits < std::size(kStopBits)
                               ? QString::fromLatin1(kStopBits[state.stopBits])
                               : QString::number(state.stopBits);
  return QStringLiteral("%1 %2 %3 %4")
      .arg(QString::number(state.baudRate), parity, QString::number(state.byteSize), stopBits);
}

// The edit belongs to the box's line edit, which Qt deletes with it.
void KeepDigitsOnly(QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i)
    items.append(box.itemText(i));
  box.lineEdit()->setValidator(new DigitsValidator(*box.lineEdit(), items));
}

}  // namespace

void TFrmMain::btnSwitchClick() {
  switch (PortState) {
    case TPortState::Closed:
      OpenChosenPort();
      return;
    case TPortState::Open:
      Comm1->ClosePort();
      SetPortState(TPortState::Closed);
      return;
    case TPortState::Waiting:
      Reconnect.EndWait();
      Connecting.Abandon();
      SetPortState(TPortState::Closed);
      return;
  }
}

void TFrmMain::OpenChosenPort() {
  if (!CheckBaudRate()) return;
  // A network port is connected first, off the main thread; OpenNow follows (Connected).
  if (Connecting.Start(ComboBox1.currentText(), true)) return;
  OpenNow();
}

void TFrmMain::OpenNow() {
  QString thrown;
  try {
    Comm1->OpenPort();
  } catch (const serial::ECommsError& error) {
    thrown = QString::fromLocal8Bit(error.what());
  }
  if (Comm1->PortOpen()) {
    PortOpened();
    return;
  }
  // A port that did not open keeps the closed look, and the user is told why.
  QString reason = FromComm(Comm1->PortOpenError());
  if (reason.isEmpty()) reason = thrown;
  // A network port's status line says what went wrong in a word: refused, no such host...
  const QString term =
      platform::IsNetworkPortName(Comm1->CommName())
          ? NetworkFailureTerm(platform::NetworkFailureOf(Comm1->PortOpenFailure()))
          : QString();
  SetPortState(TPortState::Closed, term.isEmpty() ? reason : reason + QStringLiteral(": ") + term);
  ReportFailedOpen(reason);
}

std::optional<bool> TFrmMain::ReopenPort(const QString& Port) {
  LivePortList.Choose(Port);  // the name the device is back under
  Comm1->SetCommName(Port.toLocal8Bit().toStdString());
  // A network port connects off the main thread: OpenAgain follows (Connected).
  if (Connecting.Start(Port, false)) return std::nullopt;
  return OpenAgain();
}

bool TFrmMain::OpenAgain() {
  try {
    Comm1->OpenPort();
  } catch (const serial::ECommsError&) {
    // Told as a failed open below.
  }
  if (!Comm1->PortOpen()) {
    UpdateStatus();  // the count of tries
    return false;
  }
  PortOpened();
  return true;
}

void TFrmMain::PortOpened() {
  ++OpenNumber;
  LineInEffect.reset();
  Reconnect.Opened(ComboBox1.currentText());
  SetPortState(TPortState::Open);
  RawTcpNotes.PortOpened(ComboBox1.currentText());
  CheckLineSettingsTaken();
}

void TFrmMain::SetPortState(TPortState State, QString Note) {
  if (State == TPortState::Open) SkippedTicksFeature.Reset();  // counted per open
  PortState = State;
  PortNote = std::move(Note);
  ShowPortState();
}

void TFrmMain::ShowPortState() {
  ShowPortLook();
  LineFeature.PortStateChanged(PortState == TPortState::Open, OpenNumber);
  if (Logging)
    Logging->PortStateChanged(PortState == TPortState::Open, PortState != TPortState::Closed);
  if (ScriptFeature) ScriptFeature->PortStateChanged(PortState == TPortState::Open);
  SetTimer1Enabled(cbAutoSend.isChecked());
  UpdateStatus();
}

void TFrmMain::ShowPortLook() {
  const PortLook look = LookOf(PortState);
  btnSwitch.setText(look.caption);
  for (QComboBox* box : {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox5}) {
    box->setEnabled(look.settingsEnabled);
  }
  btnSend.setEnabled(look.sendEnabled);
  // The lamp that goes out is hidden first: never are both lit.
  QLabel& lit = look.lampLit ? ImageOn : ImageOff;
  QLabel& dark = look.lampLit ? ImageOff : ImageOn;
  dark.setVisible(false);
  lit.setVisible(true);
}

void TFrmMain::SetTimer1Enabled(bool Enabled) {
  // Switching on a timer that already runs keeps its period going; only a stopped one starts.
  if (!Enabled) {
    Timer1.stop();
  } else if (!Timer1.isActive()) {
    Timer1.start();
  }
}

bool TFrmMain::CheckBaudRate() {
  // Zero is no rate a device can run at, so it is refused like text that is no number.
  qint32 rate = 0;
  if (TryStrToInt(ComboBox2.currentText(), rate) && rate > 0) return true;
  MessageBox(Words::tr("波特率设定有误\n 请重新输入"), Warning(), QMessageBox::Warning);
  ComboBox2.setFocus();
  return false;
}

void TFrmMain::ReportFailedOpen(const QString& Reason) {
  QString details = Reason;
  const QString system = FromComm(Comm1->PortOpenSystemError());
  if (!system.isEmpty()) details += QStringLiteral(": ") + system;
  QString text = Words::tr("无法打开串口 %1\n %2").arg(ComboBox1.currentText(), details);
  const QString advice = OpenAdvice();
  if (!advice.isEmpty()) text += QStringLiteral("\n ") + advice;
  MessageBox(text, Warning(), QMessageBox::Warning);
}

QString TFrmMain::OpenAdvice() const {
  // Without a port there is nothing the system could have been asked about.
  if (ComboBox1.currentText().isEmpty())
    return Words::tr("没有选择串口：端口列表是空的，请接上设备后再试。");
  if (platform::IsNetworkPortName(Comm1->CommName()))
    return NetworkFailureAdvice(platform::NetworkFailureOf(Comm1->PortOpenFailure()));
  switch (platform::ClassifyOpenFailure(Comm1->PortOpenFailure())) {
    case platform::OpenProblem::NoPermission: {
      const QString group = QString::fromLocal8Bit(platform::DeviceGroup(Comm1->CommName()));
      if (group.isEmpty())
        return Words::tr(
            "没有打开此设备的权限：请把用户加入设备所属的用户组（Debian 上是 "
            "dialout），然后重新登录。");
      return Words::tr(
                 "没有打开此设备的权限：设备属于用户组 %1，请把用户加入该组（sudo "
                 "adduser $USER %1），然后重新登录。")
          .arg(group);
    }
    case platform::OpenProblem::InUse: {
      QStringList holders;
      for (const platform::PortHolder& holder : platform::FindPortHolders(Comm1->CommName())) {
        holders.append(
            Words::tr("%1（进程号 %2）")
                .arg(QString::fromLocal8Bit(holder.program), QString::number(holder.pid)));
      }
      if (holders.isEmpty()) return Words::tr("设备正被其他程序使用，请先在那个程序里关闭它。");
      return Words::tr("设备正被其他程序使用：%1，请先在那个程序里关闭它。")
          .arg(holders.join(Words::tr("、")));
    }
    case platform::OpenProblem::NotFound:
      return Words::tr("设备不存在，或已被拔出。");
    case platform::OpenProblem::Other:
      break;
  }
  return {};
}

void TFrmMain::CheckLineSettingsTaken() {
  const serial::TLineSettingsRefusal& refusal = Comm1->LineSettingsRefusal();
  if (refusal.Setting == serial::TLineSetting::None) return;
  LineInEffect = refusal.InEffect;
  UpdateStatus();
  const QString inEffect =
      LineInEffect ? LineSettingsText(*LineInEffect) : Words::tr("无法读出设备的设置");
  MessageBox(Words::tr("串口 %1 不接受所选的设置：\n %2（%3）\n 串口仍然打开，设备现在的设置是：%4")
                 .arg(ComboBox1.currentText(), RefusedSettingText(refusal.Setting),
                      FromComm(refusal.Reason.Message()), inEffect),
             Warning(), QMessageBox::Warning);
}

QString TFrmMain::RefusedSettingText(serial::TLineSetting Setting) const {
  const QString stopBits = ComboBox5.currentText();
  const QString dataBits = ComboBox4.currentText();
  switch (Setting) {
    case serial::TLineSetting::None:
      break;
    case serial::TLineSetting::BaudRate:
      return Words::tr("设备不接受波特率 %1").arg(Comm1->BaudRate());
    case serial::TLineSetting::Framing:
      return Words::tr("设备不接受 %1 位数据位、%2 校验、%3 位停止位")
          .arg(dataBits, ComboBox3.currentText(), stopBits);
    case serial::TLineSetting::StopBits:
      // The one rule every system shares: 1.5 stop bits only with 5 data bits, 2 not with 5.
      if (Comm1->StopBits() == serial::TStopBits::_1_5)
        return Words::tr("1.5 位停止位只能配 5 位数据位，不能配 %1 位").arg(dataBits);
      return Words::tr("设备不接受 %1 位数据位配 %2 位停止位").arg(dataBits, stopBits);
    case serial::TLineSetting::Other:
      return Words::tr("设备不接受所选的流量控制或控制字符");
  }
  return {};
}

void TFrmMain::UpdateStatus() {
  switch (PortState) {
    case TPortState::Closed:
      ShowStatus(edStatus,
                 PortNote.isEmpty()
                     ? QStringLiteral(" STATUS: COM Port Closed")
                     : QStringLiteral(" STATUS: %1 %2").arg(ComboBox1.currentText(), PortNote));
      return;
    case TPortState::Open: {
      // A raw TCP port has no settings to show; a device that refused some, what it runs at.
      QString settings;
      if (RawTcpNote::IsRawTcp(ComboBox1.currentText()))
        settings = RawTcpNote::OpenedText();
      else if (LineInEffect)
        settings = LineSettingsText(*LineInEffect);
      else
        settings = QStringLiteral("%1 %2 %3 %4")
                       .arg(QString::number(Comm1->BaudRate()), ComboBox3.currentText(),
                            ComboBox4.currentText(), ComboBox5.currentText());
      ShowStatus(edStatus,
                 QStringLiteral(" STATUS: %1 Opened %2").arg(ComboBox1.currentText(), settings));
      return;
    }
    case TPortState::Waiting: {
      const std::optional<platform::Outcome>& loss = Reconnect.LossReason();
      // A server is waited for with the reason its connection ended.
      QString waiting =
          platform::IsNetworkPortName(ComboBox1.currentText().toStdString()) && loss
              ? Words::tr(" STATUS: %1 Port lost: %2，等待重新连接…")
                    .arg(ComboBox1.currentText(), FromComm(loss->Message()))
              : Words::tr(" STATUS: %1 等待设备重新连接…").arg(ComboBox1.currentText());
      if (Reconnect.Tries() > 0) waiting += Words::tr("（已试 %1 次）").arg(Reconnect.Tries());
      ShowStatus(edStatus, waiting);
      return;
    }
  }
}

void TFrmMain::Comm1RequestHangup(quint64 Open, const std::optional<platform::Outcome>& Reason) {
  // A notice about an open that has ended already (closed by the user, or by an earlier notice,
  // perhaps opened again since) is about a port that is no longer there.
  if (Open != OpenNumber) return;
  switch (PortState) {
    case TPortState::Closed:
    case TPortState::Waiting:
      return;
    case TPortState::Open:
      Comm1->ClosePort();
      // Its entry may go from the list only after this: it stays there, marked.
      if (Reconnect.WaitsAfter(Reason)) {
        LivePortList.Refresh();  // no try is made while the port is not listed
        return;
      }
      SetPortState(TPortState::Closed,
                   Reason ? QStringLiteral("Port lost: ") + FromComm(Reason->Message())
                          : QStringLiteral("Port lost"));
      return;
  }
}

void TFrmMain::ComboBox1Change() {
  LivePortList.ForgetMissingChoice();
  Comm1->SetCommName(ComboBox1.currentText().toLocal8Bit().toStdString());
}

void TFrmMain::ComboBox2Change() {
  if (ComboBox2.currentText() == OwnRate()) {
    MakeBaudRateEditable();
    return;
  }
  // Typing leaves the picked item as it was; only a pick of a listed rate ends typing.
  if (ComboBox2.currentIndex() > 0 && ComboBox2.isEditable()) ComboBox2.setEditable(false);
  qint32 rate = 0;
  if (TryStrToInt(ComboBox2.currentText(), rate)) {
    Comm1->SetBaudRate(static_cast<serial::Cardinal>(rate));
  }
}

void TFrmMain::MakeBaudRateEditable() {
  if (!ComboBox2.isEditable()) {
    ComboBox2.setEditable(true);  // keeps the items and the picked one
    QLineEdit& edit = *ComboBox2.lineEdit();
    edit.setMaxLength(6);
    edit.setCompleter(nullptr);  // no completion: the user types the whole rate
    KeepDigitsOnly(ComboBox2);
    edit.installEventFilter(&ComboBox2KeyFilter);
    connect(&edit, &QLineEdit::textEdited, this, &TFrmMain::ComboBox2Change);
  }
  ComboBox2.setFocus();
  ComboBox2.lineEdit()->selectAll();  // typing replaces the prompt
}

void TFrmMain::ComboBox2KeyPress(QChar& Key) {
  const bool digit = Key.unicode() >= u'0' && Key.unicode() <= u'9';
  if (!digit && Key != QChar(u'\b')) Key = QChar();
}

void TFrmMain::ComboBox3Change() {
  Comm1->SetParity(static_cast<serial::TParity>(ComboBox3.currentIndex()));
}

void TFrmMain::ComboBox4Change() {
  Comm1->SetByteSize(static_cast<serial::TByteSize>(ComboBox4.currentIndex()));
}

void TFrmMain::ComboBox5Change() {
  Comm1->SetStopBits(static_cast<serial::TStopBits>(ComboBox5.currentIndex()));
}

}  // namespace ui
