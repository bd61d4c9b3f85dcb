// The line's own signals in the status strip: lamps for the far end's CTS, DSR, RI and DCD,
// switches for DTR and RTS, a Break button, the line errors counted since the port opened and
// the flow control chosen. The 线路 menu's items for the signals are the actions kept here, and
// the strip's buttons show the same actions, so the two never disagree. The panel knows no port:
// LineSignals (line_signals.h) tells it what to show (Show) and connects the actions. When the
// strip is short the error counts and the flow control give way (ErrorCountsText, FlowText); the
// lamps and the switches keep their widths.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/kit/giving_way_label.h"
#include "ui/line/flow_control.h"

namespace ui {

// What the strip shows; built by LineSignals from the port's state.
struct LineSignalsView {
  bool open = false;
  std::optional<quint32> lines;  // platform::kModem* bits; nothing: none to show
  QString linesMissing;          // why there are none, while open
  bool canDrive = false;         // the device has DTR and RTS to drive
  bool dtr = false;
  bool rts = false;
  bool breakHeld = false;
  bool breakTimed = false;  // the break held is a sent one, to end by itself
  FlowControl flow = FlowControl::None;
};

// Line errors counted from the component's OnReceiveError masks.
struct LineErrorCounts {
  int framing = 0;
  int parity = 0;
  int overrun = 0;  // the hardware's and the input queue's
  int breaks = 0;
  bool operator==(const LineErrorCounts&) const = default;
};

class LineSignalsPanel : public QWidget {
 public:
  explicit LineSignalsPanel(QWidget* parent = nullptr);

  void Show(const LineSignalsView& View);
  // Counts each error of the mask (platform::kError*) once.
  void CountErrors(quint32 Errors);
  void ResetCounts();
  const LineErrorCounts& Counts() const { return counts_; }

  // The signals' items of the 线路 menu; the strip's buttons show the first three.
  QAction DtrAction;
  QAction RtsAction;
  QAction SendBreakAction;
  QAction HoldBreakAction;

  QLabel CtsLamp;
  QLabel DsrLamp;
  QLabel RiLamp;
  QLabel DcdLamp;
  QToolButton DtrSwitch;
  QToolButton RtsSwitch;
  QToolButton BreakButton;
  QLabel ErrorCounts;
  QLabel FlowLabel;
  GivingWayLabel ErrorCountsText;
  GivingWayLabel FlowText;
  // Called after the texts have changed, which may want another share of the strip.
  std::function<void()> TextsChanged;

 private:
  void ShowCounts();

  LineErrorCounts counts_;
  QHBoxLayout row_;  // after the widgets it arranges: goes first and detaches itself
};

}  // namespace ui
