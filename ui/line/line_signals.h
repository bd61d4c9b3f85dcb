// The line's signals: the 线路 menu (DTR, RTS, a Break of 250 ms or one held, the flow control
// kept between runs) and the status strip's panel that shows them, with the far end's lamps and
// the line errors counted since the port opened. The component does the line calls and keeps the
// user's DTR and RTS across reopens; this shows what it says and reports what it refuses. The
// window tells it the port's state (PortStateChanged); the rest it hears from the component.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>

#include "platform/outcome.h"
#include "serial/comm.h"
#include "ui/kit/setting_binders.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/line/flow_control.h"
#include "ui/line/line_signals_panel.h"

namespace ui {

class LineSignals {
 public:
  // How long 发送 Break holds the line in the break state.
  static constexpr int kBreakMs = 250;

  // How the window shows a message box: modal, one OK button.
  using MessageBoxCall =
      std::function<void(const QString& Text, const QString& Caption, QMessageBox::Icon Icon)>;

  // Fills `Menu`, sets Comm's flow control as kept, and takes Comm's modem-line and
  // receive-error events. `FlowChangedWhileOpen` runs after the user changed the flow control
  // of an open port, which the device may refuse.
  LineSignals(serial::TComm& Comm, SettingsStore& Settings, QMenu& Menu,
              MessageBoxCall ShowMessageBox, std::function<void()> FlowChangedWhileOpen);
  ~LineSignals();
  LineSignals(const LineSignals&) = delete;
  LineSignals& operator=(const LineSignals&) = delete;

  // The window's port state: open or not, and the window's number of the open (the errors are
  // counted per open).
  void PortStateChanged(bool Open, quint64 OpenNumber);

  // Shows the line anew after a change made elsewhere (a script's DTR, RTS or Break).
  void Refresh() { ShowSignals(); }

  FlowControl Flow() const;
  // The flow control the command line chose: for this run, not kept (the menu's kept choice
  // stays for the next run).
  void UseFlowForRun(FlowControl Flow);
  QAction& FlowItem(FlowControl Flow) const;  // the 线路 menu's item

  // The strip's lamps, switches, error counts and flow control; its actions are the signals'
  // items of the 线路 menu. The window puts it in its status strip, as a permanent widget.
  LineSignalsPanel Panel;

 private:
  // The menu's items for the signals, which come before the flow control's; gives `Menu`.
  static QMenu& AddSignalItems(QMenu& Menu, LineSignalsPanel& Signals);
  void ConnectSignalItems();
  void FlowChosen();
  void ReportLineCall(const QString& What, const platform::Outcome& Answer);
  void ShowSignals();

  serial::TComm& comm_;
  MessageBoxCall showMessageBox_;
  std::function<void()> flowChangedWhileOpen_;
  QTimer breakTimer_;  // ends a sent Break
  ChoiceItems flowItems_;
  bool open_ = false;
  quint64 countedOpen_ = 0;  // the open whose line errors the panel counts
};

}  // namespace ui
