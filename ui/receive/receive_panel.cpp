// The receive panel's handlers: received chunks into the receive area (as text or as
// hexadecimal groups), auto-clean, stop/continue display, clear. Threads: see frm_main.h.
#include "ui/kit/words.h"
#include "ui/window/frm_main.h"

namespace ui {

void TFrmMain::ConnectReceivePanel() {
  connect(&btnStopShow, &QPushButton::clicked, this, &TFrmMain::btnStopShowClick);
  connect(&Button6, &QPushButton::clicked, this, &TFrmMain::Button6Click);
  connect(&Button8, &QPushButton::clicked, this, &TFrmMain::Button8Click);
  connect(&Button9, &QPushButton::clicked, this, &TFrmMain::Button9Click);
  // Connected before anything else listens to them, so that every later slot sees the new state.
  for (QCheckBox* box : {&cbAutoClean, &cbRecHex})
    connect(box, &QCheckBox::toggled, this, &TFrmMain::ReadReceiveSwitches);
  ReadReceiveSwitches();
}

void TFrmMain::ReadReceiveSwitches() {
  Display.SetAutoClean(cbAutoClean.isChecked());
  Display.SetHex(cbRecHex.isChecked());
}

void TFrmMain::ReceiveChunk(const char* Buffer, serial::Word BufferLength) {
  const QByteArrayView chunk(Buffer, BufferLength);
  // With the area's feed alone in the list (it is always first), no walk: most chunks of a
  // flood shown as hexadecimal come here one byte at a time.
  if (Received.Size() == 1)
    Display.TakeAlone(chunk, Comm1->LastReceiveTime());
  else
    Received.Hand(chunk, Comm1->LastReceiveTime());
  CountReceived(BufferLength);
}

void TFrmMain::btnStopShowClick() {
  ShowReceived = !ShowReceived;
  btnStopShow.setText(ShowReceived ? Words::tr("停止显示") : Words::tr("继续显示"));
}

void TFrmMain::Button6Click() {
  Memo1.Clear(ReceiveText::ClearKind::Everything);
  // With timestamps on, what comes next starts a stamped line of its own.
  Display.Cleared();
}

}  // namespace ui
