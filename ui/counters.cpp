// The Rx and Tx counters: bytes received, and bytes handed to Comm1 for sending, since start or
// the last reset; their displays and the reset button. Threads: see frm_main.h.
#include "ui/frm_main.h"

namespace ui {
namespace {

// The counters change too fast to read anyway; redrawing them ten times a second is enough.
constexpr int kCounterRefreshMs = 100;

}  // namespace

void TFrmMain::ConnectCounters() {
  connect(&Button5, &QPushButton::clicked, this, &TFrmMain::Button5Click);
  CounterFrame.setSingleShot(true);
  CounterFrame.setInterval(kCounterRefreshMs);
  connect(&CounterFrame, &QTimer::timeout, this, [this] {
    CounterFramePending = false;
    UpdateRxCount();
  });
}

void TFrmMain::StartCounterFrame() {
  CounterFramePending = true;
  CounterFrame.start();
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
