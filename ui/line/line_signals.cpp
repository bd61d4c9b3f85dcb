// The 线路 menu and the line's signals in the status strip: DTR and RTS switches, a Break of
// 250 ms or one held, the flow control (kept between runs), the far end's lamps and the line
// errors counted since the port opened. The component does the line calls and keeps the user's
// DTR and RTS across reopens; this file shows what it says and reports what it refuses.
// Threads: see frm_main.h.
#include <QMenuBar>

#include "ui/window/frm_main.h"

namespace ui {
namespace {

const QString kFlowControl = QStringLiteral("line/flow-control");
constexpr int kBreakMs = 250;

}  // namespace

void TFrmMain::BuildLineMenu() {
  Menus.Line->addAction(&LineSignals.DtrAction);
  Menus.Line->addAction(&LineSignals.RtsAction);
  Menus.Line->addSeparator();
  Menus.Line->addAction(&LineSignals.SendBreakAction);
  Menus.Line->addAction(&LineSignals.HoldBreakAction);
  Menus.Line->addSeparator();
  for (QAction& item : LineSignals.FlowActions)
    Menus.Line->addAction(&item);

  connect(&LineSignals.DtrAction, &QAction::triggered, this, [this](bool On) {
    ReportLineCall(On ? QStringLiteral("升起 DTR") : QStringLiteral("落下 DTR"), Comm1->SetDTR(On));
  });
  connect(&LineSignals.RtsAction, &QAction::triggered, this, [this](bool On) {
    ReportLineCall(On ? QStringLiteral("升起 RTS") : QStringLiteral("落下 RTS"), Comm1->SetRTS(On));
  });
  BreakTimer.setSingleShot(true);
  BreakTimer.setInterval(kBreakMs);
  connect(&BreakTimer, &QTimer::timeout, this, [this] {
    // Held for the user meanwhile (保持 Break stops this timer) or released by a close: not ours.
    if (Comm1->PortOpen() && Comm1->BreakHeld())
      ReportLineCall(QStringLiteral("结束 Break"), Comm1->SetBreak(false));
  });
  connect(&LineSignals.SendBreakAction, &QAction::triggered, this, [this] {
    const platform::Outcome held = Comm1->SetBreak(true);
    if (held.ok()) BreakTimer.start();
    ReportLineCall(QStringLiteral("发送 Break"), held);
  });
  connect(&LineSignals.HoldBreakAction, &QAction::triggered, this, [this](bool On) {
    BreakTimer.stop();  // a held break is not ended by a timed one
    ReportLineCall(On ? QStringLiteral("保持 Break") : QStringLiteral("结束 Break"),
                   Comm1->SetBreak(On));
  });
  for (std::size_t i = 0; i < LineSignals.FlowActions.size(); ++i) {
    const FlowControl flow = kFlowControls[i];
    connect(&LineSignals.FlowActions[i], &QAction::triggered, this,
            [this, flow] { ChooseFlowControl(flow); });
  }

  Comm1->SetOnModemLinesChange([this](serial::TComm&) { ShowLineSignals(); });
  Comm1->SetOnReceiveError(
      [this](serial::TComm&, serial::Cardinal Errors) { LineSignals.CountErrors(Errors); });

  FlowChoice = FlowControlNamed(Settings.Value(kFlowControl).toString().toStdString());
  ApplyFlowControl(*Comm1, FlowChoice);
  ShowLineSignals();
}

void TFrmMain::ChooseFlowControl(FlowControl Flow) {
  FlowChoice = Flow;
  Settings.SetValue(kFlowControl, QString::fromLatin1(FlowControlName(Flow).data(),
                                                      qsizetype(FlowControlName(Flow).size())));
  Settings.Sync();
  ApplyFlowControl(*Comm1, Flow);
  if (PortState == TPortState::Open) CheckLineSettingsTaken();
  ShowLineSignals();
}

void TFrmMain::ReportLineCall(const QString& What, const platform::Outcome& Answer) {
  ShowLineSignals();  // the switches show the line as it is, taken or not
  if (Answer.ok()) return;
  const QString why = Answer.status == platform::Status::NotSupported
                          ? QStringLiteral("此设备没有调制解调器线路")
                          : QString::fromLocal8Bit(Answer.Message());
  MessageBox(QStringLiteral("无法%1：%2").arg(What, why), QStringLiteral("警告"),
             QMessageBox::Warning);
}

void TFrmMain::ShowLineSignals() {
  LineSignalsView view;
  view.open = PortState == TPortState::Open && Comm1->PortOpen();
  view.flow = FlowChoice;
  if (view.open) {
    if (CountedOpen != OpenNumber) {  // counted per open
      CountedOpen = OpenNumber;
      LineSignals.ResetCounts();
    }
    const platform::Outcome& answer = Comm1->ModemLinesAnswer();
    view.lines = Comm1->ModemLines();
    view.linesMissing =
        answer.status == platform::Status::NotSupported
            ? QStringLiteral("此设备没有调制解调器线路")
            : QStringLiteral("无法读取调制解调器线路：") + QString::fromLocal8Bit(answer.Message());
    view.canDrive = answer.status != platform::Status::NotSupported;
    view.dtr = Comm1->DTR();
    view.rts = Comm1->RTS();
    view.breakHeld = Comm1->BreakHeld();
    view.breakTimed = BreakTimer.isActive();
  } else {
    BreakTimer.stop();  // the close released the break
  }
  LineSignals.Show(view);
}

}  // namespace ui
