// The Tx counter's display. Threads: see frm_main.h.
#include "ui/frm_main.h"

namespace ui {

void TFrmMain::UpdateTxCount() {
  edTx.setText(QStringLiteral("Tx:") + QString::number(TxCount));
}

}  // namespace ui
