// The Rx and Tx counters: bytes received, and bytes handed to Comm1 for sending, since start or
// the last reset; their displays and the reset button. Threads: see frm_main.h.
#include "ui/window/frm_main.h"

namespace ui {
namespace {

// The counters change too fast to read anyway; redrawing them ten times a second is enough.
// While the receive area shows frames, "Rx:" is redrawn with one of them once this long has
// passed: a redraw of its own would cost the display a paint and a flush of their own.
constexpr int kCounterRefreshMs = 100;
// Without frames (display stopped, a clean due), the timer redraws it this long after a count.
constexpr int kCounterWithoutFrameMs = kCounterRefreshMs + TReceiveLogView::kFlowFrameMs;

}  // namespace

void TFrmMain::ConnectCounters() {
  connect(&Button5, &QPushButton::clicked, this, &TFrmMain::Button5Click);
  CounterFrame.setSingleShot(true);
  CounterFrame.setInterval(kCounterWithoutFrameMs);
  connect(&CounterFrame, &QTimer::timeout, this, &TFrmMain::ShowCountedRx);
  connect(&Memo1, &TReceiveLogView::FrameShown, this, [this] {
    if (CounterFramePending && (!RxShown.isValid() || RxShown.hasExpired(kCounterRefreshMs)))
      ShowCountedRx();
  });
}

void TFrmMain::StartCounterFrame() {
  CounterFramePending = true;
  CounterFrame.start();
}

void TFrmMain::ShowCountedRx() {
  CounterFramePending = false;
  CounterFrame.stop();
  RxShown.start();
  UpdateRxCount();
}

void TFrmMain::CountSent(std::size_t Bytes) {
  TxCount = Added(TxCount, static_cast<quint32>(Bytes));
  UpdateTxCount();  // at once: a send is one click, not a flood
}

void TFrmMain::UpdateRxCount() {
  edRx.setText(QStringLiteral("Rx:") + QString::number(RxCount));
}

void TFrmMain::UpdateTxCount() {
  edTx.setText(QStringLiteral("Tx:") + QString::number(TxCount));
}

void TFrmMain::Button5Click() {
  RxCount = 0;
  TxCount = 0;
  UpdateRxCount();
  UpdateTxCount();
}

}  // namespace ui
