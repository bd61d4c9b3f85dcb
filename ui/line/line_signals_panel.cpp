// Threads: see line_signals_panel.h.
#include "ui/line/line_signals_panel.h"
#include "ui/kit/words.h"

#include <QKeySequence>

#include "platform/serial_device.h"

namespace ui {
namespace {

struct Lamp {
  QLabel& label;
  quint32 bit;
  const char* name;
  const char* meaning;
};

// A lamp's look: a green dot lit, a hollow one unlit; greyed (disabled) when there is no line.
void ShowLamp(const Lamp& lamp, const LineSignalsView& view) {
  const QString name = QString::fromLatin1(lamp.name);
  const QString meaning = Words::tr(lamp.meaning);
  QString state;
  QString tip;
  if (!view.open) {
    state = QStringLiteral("unlit");
    tip = Words::tr("%1（%2）：串口未打开").arg(name, meaning);
  } else if (!view.lines) {
    state = QStringLiteral("none");
    tip = Words::tr("%1（%2）：%3").arg(name, meaning, view.linesMissing);
  } else {
    const bool lit = (*view.lines & lamp.bit) != 0;
    state = lit ? QStringLiteral("lit") : QStringLiteral("unlit");
    tip = Words::tr("%1（%2）：%3").arg(name, meaning, lit ? Words::tr("有效") : Words::tr("无效"));
  }
  lamp.label.setProperty("lamp", state);
  lamp.label.setEnabled(view.open && view.lines.has_value());
  lamp.label.setText(state == QStringLiteral("lit")
                         ? QStringLiteral("<span style=\"color:#1a9e1a\">●</span> %1").arg(name)
                         : QStringLiteral("○ %1").arg(name));
  lamp.label.setToolTip(tip);
}

void MakeSwitch(QToolButton& button, QAction& action, const QString& label) {
  action.setIconText(label);
  button.setDefaultAction(&action);
  button.setToolButtonStyle(Qt::ToolButtonTextOnly);
  button.setAutoRaise(true);
  // Reached by the 线路 menu's shortcuts; the stored window's tab order stays as it was.
  button.setFocusPolicy(Qt::NoFocus);
}

}  // namespace

LineSignalsPanel::LineSignalsPanel(QWidget* parent)
    : QWidget(parent),
      DtrAction(this),
      RtsAction(this),
      SendBreakAction(this),
      HoldBreakAction(this),
      CtsLamp(this),
      DsrLamp(this),
      RiLamp(this),
      DcdLamp(this),
      DtrSwitch(this),
      RtsSwitch(this),
      BreakButton(this),
      ErrorCounts(this),
      FlowLabel(this),
      ErrorCountsText(ErrorCounts, Words::tr("本次打开串口以来收到的线路错误")),
      FlowText(FlowLabel),
      row_(this) {
  setObjectName(QStringLiteral("LineSignals"));
  // Shortcuts with Ctrl+Shift and a letter: no Alt letter of the stored window is taken, and
  // none of these means anything in the send area or the receive area. A key that changes the
  // line keeps off those that hands press by habit in a terminal (Ctrl+Shift+C and V for copy
  // and paste, Ctrl+Shift+G for find previous): a held Break, and the flow control, which with
  // a three-wire cable stops all output, are chosen rarely and only from the menu.
  DtrAction.setObjectName(QStringLiteral("DtrAction"));
  DtrAction.setText(QStringLiteral("DTR"));
  DtrAction.setCheckable(true);
  DtrAction.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+D")));
  RtsAction.setObjectName(QStringLiteral("RtsAction"));
  RtsAction.setText(QStringLiteral("RTS"));
  RtsAction.setCheckable(true);
  RtsAction.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+R")));
  SendBreakAction.setObjectName(QStringLiteral("SendBreakAction"));
  SendBreakAction.setText(Words::tr("发送 Break (250 ms)"));
  SendBreakAction.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+B")));
  HoldBreakAction.setObjectName(QStringLiteral("HoldBreakAction"));
  HoldBreakAction.setText(Words::tr("保持 Break"));
  HoldBreakAction.setCheckable(true);

  MakeSwitch(DtrSwitch, DtrAction, QStringLiteral("DTR"));
  MakeSwitch(RtsSwitch, RtsAction, QStringLiteral("RTS"));
  MakeSwitch(BreakButton, SendBreakAction, QStringLiteral("Break"));
  DtrSwitch.setObjectName(QStringLiteral("DtrSwitch"));
  RtsSwitch.setObjectName(QStringLiteral("RtsSwitch"));
  BreakButton.setObjectName(QStringLiteral("BreakButton"));
  CtsLamp.setObjectName(QStringLiteral("CtsLamp"));
  DsrLamp.setObjectName(QStringLiteral("DsrLamp"));
  RiLamp.setObjectName(QStringLiteral("RiLamp"));
  DcdLamp.setObjectName(QStringLiteral("DcdLamp"));
  ErrorCounts.setObjectName(QStringLiteral("ErrorCounts"));
  FlowLabel.setObjectName(QStringLiteral("FlowLabel"));

  row_.setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{&CtsLamp, &DsrLamp, &RiLamp, &DcdLamp, &DtrSwitch,
                                       &RtsSwitch, &BreakButton, &ErrorCounts, &FlowLabel})
    row_.addWidget(widget);
  // However short the strip, a lamp or a switch is never cut.
  for (QWidget* kept : std::initializer_list<QWidget*>{&CtsLamp, &DsrLamp, &RiLamp, &DcdLamp,
                                                       &DtrSwitch, &RtsSwitch, &BreakButton})
    kept->setSizePolicy(QSizePolicy::Fixed, kept->sizePolicy().verticalPolicy());

  ShowCounts();
  Show(LineSignalsView{});
}

void LineSignalsPanel::Show(const LineSignalsView& View) {
  for (const Lamp& lamp :
       {Lamp{CtsLamp, platform::kModemCts, "CTS", QT_TRANSLATE_NOOP("Words", "清除发送")},
        Lamp{DsrLamp, platform::kModemDsr, "DSR", QT_TRANSLATE_NOOP("Words", "数据设备就绪")},
        Lamp{RiLamp, platform::kModemRing, "RI", QT_TRANSLATE_NOOP("Words", "振铃指示")},
        Lamp{DcdLamp, platform::kModemRlsd, "DCD", QT_TRANSLATE_NOOP("Words", "载波检测")}})
    ShowLamp(lamp, View);

  const QString noLines = Words::tr("此设备没有调制解调器线路，无法控制 %1");
  const bool rtsByDriver = View.flow == FlowControl::RtsCts;
  DtrAction.setEnabled(View.open && View.canDrive);
  DtrAction.setChecked(View.open && View.dtr);
  RtsAction.setEnabled(View.open && View.canDrive && !rtsByDriver);
  RtsAction.setChecked(View.open && View.rts && !rtsByDriver);
  if (!View.open) {
    DtrAction.setToolTip(Words::tr("DTR（数据终端就绪）：串口未打开"));
    RtsAction.setToolTip(Words::tr("RTS（请求发送）：串口未打开"));
  } else if (!View.canDrive) {
    DtrAction.setToolTip(noLines.arg(QStringLiteral("DTR")));
    RtsAction.setToolTip(noLines.arg(QStringLiteral("RTS")));
  } else {
    DtrAction.setToolTip(Words::tr("DTR（数据终端就绪）：点击升起或落下"));
    RtsAction.setToolTip(Words::tr("RTS（请求发送）：点击升起或落下"));
  }
  // The reason RTS cannot be switched by hand wins over the others: it is the user's own choice.
  if (View.open && rtsByDriver)
    RtsAction.setToolTip(Words::tr("流控为 RTS/CTS：RTS 由驱动程序控制，不能手动切换"));

  SendBreakAction.setEnabled(View.open && !View.breakHeld);
  SendBreakAction.setToolTip(Words::tr("发送 250 ms 的 Break"));
  HoldBreakAction.setEnabled(View.open);
  HoldBreakAction.setChecked(View.open && View.breakHeld && !View.breakTimed);

  FlowText.SetText(Words::tr("流控：") + FlowControlText(View.flow));
  ErrorCounts.setEnabled(View.open);
  if (TextsChanged) TextsChanged();
}

void LineSignalsPanel::CountErrors(quint32 Errors) {
  if (Errors & platform::kErrorFrame) ++counts_.framing;
  if (Errors & platform::kErrorRxParity) ++counts_.parity;
  if (Errors & (platform::kErrorOverrun | platform::kErrorRxOver)) ++counts_.overrun;
  if (Errors & platform::kErrorBreak) ++counts_.breaks;
  ShowCounts();
}

void LineSignalsPanel::ResetCounts() {
  counts_ = {};
  ShowCounts();
}

void LineSignalsPanel::ShowCounts() {
  ErrorCountsText.SetText(Words::tr("帧错误 %1  校验错误 %2  溢出 %3  Break %4")
                              .arg(counts_.framing)
                              .arg(counts_.parity)
                              .arg(counts_.overrun)
                              .arg(counts_.breaks));
  if (TextsChanged) TextsChanged();
}

}  // namespace ui
