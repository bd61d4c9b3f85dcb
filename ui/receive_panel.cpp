// The receive panel: received chunks into the receive area (as text or as hexadecimal groups),
// auto-clean, stop/continue display, clear, and the two counters. Threads: see frm_main.h.
#include <cstring>

#include "ui/frm_main.h"
#include "ui/receive_area/hex_text_display.h"

namespace ui {
namespace {

constexpr qint64 kAutoCleanLines = 50;
// The counters change too fast to read anyway; redrawing them ten times a second is enough.
constexpr int kCounterRefreshMs = 100;

// Text mode leaves out zero bytes, and only those: the bytes after one in the same chunk show,
// as they do when every byte comes in a chunk of its own.
void AppendWithoutZeros(TReceiveLogView& area, QByteArrayView chunk) {
  const char* at = chunk.data();
  const char* const end = at + chunk.size();
  while (at < end) {
    const void* zero = std::memchr(at, 0, static_cast<std::size_t>(end - at));
    const char* stop = zero ? static_cast<const char*>(zero) : end;
    if (stop > at) area.AppendBytes(QByteArrayView(at, stop - at));
    at = stop + 1;
  }
}

// Counters are signed 32-bit; past the top they go on from the bottom, as the type does.
qint32 Added(qint32 count, quint32 more) {
  return static_cast<qint32>(static_cast<quint32>(count) + more);
}

}  // namespace

void TFrmMain::ConnectReceivePanel() {
  connect(&btnStopShow, &QPushButton::clicked, this, &TFrmMain::btnStopShowClick);
  connect(&Button6, &QPushButton::clicked, this, &TFrmMain::Button6Click);
  connect(&Button5, &QPushButton::clicked, this, &TFrmMain::Button5Click);
  connect(&Button8, &QPushButton::clicked, this, &TFrmMain::Button8Click);
  connect(&Button9, &QPushButton::clicked, this, &TFrmMain::Button9Click);
  CounterFrame.setSingleShot(true);
  CounterFrame.setInterval(kCounterRefreshMs);
  connect(&CounterFrame, &QTimer::timeout, this, [this] {
    CounterFramePending = false;
    UpdateRxCount();
  });
}

void TFrmMain::Comm1ReceiveData(const char* Buffer, serial::Word BufferLength) {
  if (cbAutoClean.isChecked() && Memo1.LineCount() > kAutoCleanLines) Memo1.Clear();
  const QByteArrayView chunk(Buffer, BufferLength);
  if (ShowReceived) {
    if (cbRecHex.isChecked()) {
      HexGroups.clear();
      AppendHexGroups(chunk, HexGroups);
      Memo1.AppendBytes(HexGroups);
    } else {
      AppendWithoutZeros(Memo1, chunk);
    }
    Memo1.MoveCaretToEnd();
  }
  RxCount = Added(RxCount, BufferLength);
  // Setting an edit's text lays it out; with a chunk per byte that would cost more than all the
  // rest, so the display follows a few times a second.
  if (!CounterFramePending) {
    CounterFramePending = true;
    CounterFrame.start();
  }
}

void TFrmMain::UpdateRxCount() {
  edRx.setText(QStringLiteral("Rx:") + QString::number(RxCount));
}

void TFrmMain::btnStopShowClick() {
  ShowReceived = !ShowReceived;
  btnStopShow.setText(ShowReceived ? QStringLiteral("停止显示") : QStringLiteral("继续显示"));
}

void TFrmMain::Button6Click() {
  Memo1.Clear();
}

void TFrmMain::Button5Click() {
  RxCount = 0;
  TxCount = 0;
  UpdateRxCount();
  UpdateTxCount();
}

}  // namespace ui
