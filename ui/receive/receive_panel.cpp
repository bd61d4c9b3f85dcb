// The receive panel's handlers: received chunks into the receive area (as text or as
// hexadecimal groups), auto-clean, stop/continue display, clear, and the status strip's word
// that data came in below a view the user holds. Threads: see frm_main.h.
#include <QStatusBar>
#include <array>
#include <cstring>

#include "ui/window/frm_main.h"
#include "ui/receive/receive_area/hex_text_display.h"

namespace ui {
namespace {

// Text mode leaves out zero bytes, and only those: the bytes after one in the same chunk show,
// as they do when every byte comes in a chunk of its own.
template <typename Take>
void ForEachRunWithoutZeros(QByteArrayView chunk, Take take) {
  if (chunk.size() == 1) {  // a byte per chunk is the common case: no search for it
    if (chunk[0] != '\0') take(chunk);
    return;
  }
  const char* at = chunk.data();
  const char* const end = at + chunk.size();
  while (at < end) {
    const void* zero = std::memchr(at, 0, static_cast<std::size_t>(end - at));
    const char* stop = zero ? static_cast<const char*>(zero) : end;
    if (stop > at) take(QByteArrayView(at, stop - at));
    at = stop + 1;
  }
}

}  // namespace

void TFrmMain::ConnectReceivePanel() {
  connect(&btnStopShow, &QPushButton::clicked, this, &TFrmMain::btnStopShowClick);
  connect(&Button6, &QPushButton::clicked, this, &TFrmMain::Button6Click);
  connect(&Button8, &QPushButton::clicked, this, &TFrmMain::Button8Click);
  connect(&Button9, &QPushButton::clicked, this, &TFrmMain::Button9Click);
  // Connected before anything else listens to them, so that every later slot sees the new state.
  for (QCheckBox* box : {&cbAutoClean, &cbRecHex})
    connect(box, &QCheckBox::toggled, this, &TFrmMain::ReadReceiveSwitches);
  connect(&TimestampsAction, &QAction::toggled, this, &TFrmMain::ReadReceiveSwitches);
  ReadReceiveSwitches();
  DataBelowLabel.setObjectName(QStringLiteral("DataBelowLabel"));
  DataBelowLabel.setText(QStringLiteral("↓ 有新数据（按 End 回到末尾）"));
  DataBelowLabel.hide();
  connect(&Memo1, &TReceiveLogView::DataBelowChanged, this, &TFrmMain::ShowDataBelow);
}

void TFrmMain::ShowDataBelow(bool Below) {
  if (Below && DataBelowLabel.parent() != statusBar()) statusBar()->addWidget(&DataBelowLabel);
  DataBelowLabel.setVisible(Below);
}

void TFrmMain::ReadReceiveSwitches() {
  AutoCleanOn = cbAutoClean.isChecked();
  RecHexOn = cbRecHex.isChecked();
  TimestampsOn = TimestampsAction.isChecked();
}

void TFrmMain::ReceiveChunk(const char* Buffer, serial::Word BufferLength) {
  if (AutoCleanDue()) {
    const bool cutsALine = !Memo1.EndsLine();
    Memo1.Clear(ReceiveText::ClearKind::KeepUnfinished);
    if (cutsALine && TimestampsOn) RestampCutLine();
  }
  const QByteArrayView chunk(Buffer, BufferLength);
  // A capture goes on whatever the area does: stopped, cleaned or cleared.
  const bool captureShown = Capture.Active() && CaptureShown;
  if (Capture.Active() && !CaptureShown) Capture.Append(chunk);
  if ((ShowReceived || captureShown) && TimestampsOn) {
    ShowStamped(chunk, captureShown);
    if (ShowReceived) Memo1.MoveCaretToEnd();
  } else if (ShowReceived || captureShown) {
    if (RecHexOn) {
      std::array<char, 3> one;
      QByteArrayView groups;
      if (chunk.size() == 1) {  // a byte per chunk is the common case: no string for it
        one = HexGroupOf(chunk[0]);
        groups = QByteArrayView(one.data(), one.size());
      } else {
        HexGroups.clear();
        AppendHexGroups(chunk, HexGroups);
        groups = QByteArrayView(HexGroups.data(), static_cast<qsizetype>(HexGroups.size()));
      }
      if (ShowReceived) Memo1.AppendBytes(groups);
      if (captureShown) Capture.Append(groups);
    } else {
      ForEachRunWithoutZeros(chunk, [&](QByteArrayView run) {
        if (ShowReceived) Memo1.AppendBytes(run);
        if (captureShown) Capture.Append(run);
      });
    }
    if (ShowReceived) Memo1.MoveCaretToEnd();
  }
  CountReceived(BufferLength);
}

void TFrmMain::btnStopShowClick() {
  ShowReceived = !ShowReceived;
  btnStopShow.setText(ShowReceived ? QStringLiteral("停止显示") : QStringLiteral("继续显示"));
}

void TFrmMain::Button6Click() {
  Memo1.Clear(ReceiveText::ClearKind::Everything);
  // With timestamps on, what comes next starts a stamped line of its own.
  StampAtLineStart = true;
  StampAfterCr = false;
  LastChunkTime = -1;
}

}  // namespace ui
