// Sent data in the receive area (the 显示 menu's 显示发送的数据): each send that the port took
// (the send area, an auto-send tick, a quick send, a file's piece) shows on a line of its own
// among what arrived, in the sent colour, stamped when timestamps are on. It is not received
// data: Rx does not count it and a raw capture leaves it out; a capture of what the area shows
// holds it. Threads: see frm_main.h.
#include <QDateTime>

#include "ui/window/frm_main.h"
#include "ui/receive/receive_area/hex_text_display.h"

namespace ui {
namespace {

const QString kShowSent = QStringLiteral("view/show-sent");

bool EndsLine(const std::string& text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

}  // namespace

void TFrmMain::BuildShowSentOption() {
  ShowSentAction.setText(QStringLiteral("显示发送的数据"));
  ShowSentAction.setObjectName(QStringLiteral("ShowSent"));
  ShowSentAction.setCheckable(true);
  ShowSentAction.setChecked(Settings.Value(kShowSent, false).toBool());
  connect(&ShowSentAction, &QAction::toggled, this, [this](bool On) {
    Settings.SetValue(kShowSent, On);
    Settings.Sync();
  });
  Menus.View->addAction(&ShowSentAction);
}

void TFrmMain::ShowSent(std::string_view Bytes) {
  const bool toCapture = Capture.Active() && CaptureShown;
  if (!ShowSentAction.isChecked() || (!ShowReceived && !toCapture) || Bytes.empty()) return;
  std::string line;
  if (TimestampsAction.isChecked()) Stamps.AppendTo(QDateTime::currentMSecsSinceEpoch(), line);
  const QByteArrayView bytes(Bytes.data(), qsizetype(Bytes.size()));
  if (cbRecHex.isChecked()) {
    AppendHexGroups(bytes, line);
  } else {
    for (const char byte : Bytes)
      if (byte != '\0') line += byte;  // as received text shows
  }
  if (!EndsLine(line)) line += "\r\n";
  // The send starts a line of its own, in the area and in the capture alike.
  const QByteArrayView lineEnd = "\r\n";
  if (ShowReceived) {
    if (!Memo1.EndsLine()) Memo1.AppendSentBytes(lineEnd);
    Memo1.AppendSentBytes(line);
    Memo1.MoveCaretToEnd();
  }
  if (toCapture) {
    if (!Capture.EndsLine()) Capture.Append(lineEnd);
    Capture.Append(line);
  }
  // What arrives next starts a line, with its own stamp.
  StampAtLineStart = true;
  StampAfterCr = false;
  LastChunkTime = -1;
}

}  // namespace ui
