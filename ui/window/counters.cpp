// The Rx and Tx counters: bytes received, and bytes handed to Comm1 for sending, since start or
// the last reset; their displays and the reset button. Threads: see frm_main.h.
#include "ui/window/frm_main.h"

namespace ui {
void TFrmMain::ConnectCounters() {
  connect(&Button5, &QPushButton::clicked, this, &TFrmMain::Button5Click);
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
