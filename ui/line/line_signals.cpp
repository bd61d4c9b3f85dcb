// Threads: see line_signals.h.
#include "ui/line/line_signals.h"
#include "ui/kit/words.h"

#include <utility>
#include <vector>

namespace ui {
namespace {

const QString kFlowControl = QStringLiteral("line/flow-control");

// The flow control's items, in kFlowControls' order, each kept by its name.
std::vector<Choice> FlowChoices() {
  std::vector<Choice> choices;
  for (const FlowControl flow : kFlowControls) {
    const QString name = QString::fromLatin1(FlowControlName(flow));
    choices.push_back(
        {Words::tr("流控：") + FlowControlText(flow), QStringLiteral("Flow ") + name, name});
  }
  return choices;
}

}  // namespace

LineSignals::LineSignals(serial::TComm& Comm, SettingsStore& Settings, QMenu& Menu,
                         MessageBoxCall ShowMessageBox, std::function<void()> FlowChangedWhileOpen)
    : comm_(Comm),
      showMessageBox_(std::move(ShowMessageBox)),
      flowChangedWhileOpen_(std::move(FlowChangedWhileOpen)),
      flowItems_(AddSignalItems(Menu, Panel), Settings, kFlowControl, FlowChoices(),
                 [this](int) { FlowChosen(); }) {
  ConnectSignalItems();
  comm_.SetOnModemLinesChange([this](serial::TComm&) { ShowSignals(); });
  comm_.SetOnReceiveError(
      [this](serial::TComm&, serial::Cardinal Errors) { Panel.CountErrors(Errors); });
  ApplyFlowControl(comm_, Flow());
  ShowSignals();
}

LineSignals::~LineSignals() {
  // The component outlives this: its events find nobody rather than a panel gone.
  comm_.SetOnModemLinesChange({});
  comm_.SetOnReceiveError({});
}

QMenu& LineSignals::AddSignalItems(QMenu& Menu, LineSignalsPanel& Signals) {
  Menu.addAction(&Signals.DtrAction);
  Menu.addAction(&Signals.RtsAction);
  Menu.addSeparator();
  Menu.addAction(&Signals.SendBreakAction);
  Menu.addAction(&Signals.HoldBreakAction);
  Menu.addSeparator();
  return Menu;
}

void LineSignals::ConnectSignalItems() {
  QObject::connect(&Panel.DtrAction, &QAction::triggered, &Panel, [this](bool On) {
    ReportLineCall(On ? Words::tr("升起 DTR") : Words::tr("落下 DTR"), comm_.SetDTR(On));
  });
  QObject::connect(&Panel.RtsAction, &QAction::triggered, &Panel, [this](bool On) {
    ReportLineCall(On ? Words::tr("升起 RTS") : Words::tr("落下 RTS"), comm_.SetRTS(On));
  });
  breakTimer_.setSingleShot(true);
  breakTimer_.setInterval(LineSignals::kBreakMs);
  QObject::connect(&breakTimer_, &QTimer::timeout, &Panel, [this] {
    // Held for the user meanwhile (保持 Break stops this timer) or released by a close: not ours.
    if (comm_.PortOpen() && comm_.BreakHeld())
      ReportLineCall(Words::tr("结束 Break"), comm_.SetBreak(false));
  });
  QObject::connect(&Panel.SendBreakAction, &QAction::triggered, &Panel, [this] {
    const platform::Outcome held = comm_.SetBreak(true);
    if (held.ok()) breakTimer_.start();
    ReportLineCall(Words::tr("发送 Break"), held);
  });
  QObject::connect(&Panel.HoldBreakAction, &QAction::triggered, &Panel, [this](bool On) {
    breakTimer_.stop();  // a held break is not ended by a timed one
    ReportLineCall(On ? Words::tr("保持 Break") : Words::tr("结束 Break"), comm_.SetBreak(On));
  });
}

void LineSignals::PortStateChanged(bool Open, quint64 OpenNumber) {
  open_ = Open;
  if (Open && countedOpen_ != OpenNumber) {  // counted per open
    countedOpen_ = OpenNumber;
    Panel.ResetCounts();
  }
  ShowSignals();
}

FlowControl LineSignals::Flow() const {
  return kFlowControls[flowItems_.Chosen()];
}

QAction& LineSignals::FlowItem(FlowControl Flow) const {
  int index = 0;
  while (kFlowControls[index] != Flow)
    ++index;
  return *flowItems_.Item(index);
}

void LineSignals::UseFlowForRun(FlowControl Flow) {
  int index = 0;
  while (kFlowControls[index] != Flow)
    ++index;
  flowItems_.ChooseForRun(index);
  FlowChosen();
}

void LineSignals::FlowChosen() {
  // Kept by the items already (or chosen for the run); the component takes it at once on an
  // open port.
  ApplyFlowControl(comm_, Flow());
  if (open_ && flowChangedWhileOpen_) flowChangedWhileOpen_();
  ShowSignals();
}

void LineSignals::ReportLineCall(const QString& What, const platform::Outcome& Answer) {
  ShowSignals();  // the switches show the line as it is, taken or not
  if (Answer.ok()) return;
  const QString why = Answer.status == platform::Status::NotSupported
                          ? Words::tr("此设备没有调制解调器线路")
                          : QString::fromLocal8Bit(Answer.Message());
  if (showMessageBox_)
    showMessageBox_(Words::tr("无法%1：%2").arg(What, why), Words::tr("警告"),
                    QMessageBox::Warning);
}

void LineSignals::ShowSignals() {
  LineSignalsView view;
  view.open = open_ && comm_.PortOpen();
  view.flow = Flow();
  if (view.open) {
    const platform::Outcome& answer = comm_.ModemLinesAnswer();
    view.lines = comm_.ModemLines();
    view.linesMissing =
        answer.status == platform::Status::NotSupported
            ? Words::tr("此设备没有调制解调器线路")
            : Words::tr("无法读取调制解调器线路：") + QString::fromLocal8Bit(answer.Message());
    view.canDrive = answer.status != platform::Status::NotSupported;
    view.dtr = comm_.DTR();
    view.rts = comm_.RTS();
    view.breakHeld = comm_.BreakHeld();
    view.breakTimed = breakTimer_.isActive();
  } else {
    breakTimer_.stop();  // the close released the break
  }
  Panel.Show(view);
}

}  // namespace ui
