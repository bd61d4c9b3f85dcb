// Timestamps in the receive area (the 显示 menu): each display line starts with the time its first
// byte was read, "[hh:mm:ss.zzz] ". The time is the receive worker's (TComm::LastReceiveTime, taken
// as the read completed), so a delivery that came late under a flood still shows when the bytes
// came. In hexadecimal mode, where the bytes have no lines, a chunk that follows the one before
// it by more than the packet gap starts a new stamped line, so packets show as lines. A line
// that auto-clean cuts in two goes on at the top of the cleared area with its stamp.
// Threads: see frm_main.h.
#include <QInputDialog>
#include <QMenu>

#include "ui/window/frm_main.h"
#include "ui/receive/receive_area/hex_text_display.h"

namespace ui {
namespace {

const QString kTimestamps = QStringLiteral("view/timestamps");
const QString kPacketGap = QStringLiteral("view/packet-gap-ms");
constexpr int kDefaultPacketGapMs = 20;

}  // namespace

void TFrmMain::BuildTimestampOptions() {
  TimestampsAction.setText(QStringLiteral("时间戳"));
  TimestampsAction.setObjectName(QStringLiteral("Timestamps"));
  TimestampsAction.setCheckable(true);
  TimestampsAction.setChecked(Settings.Value(kTimestamps, false).toBool());
  connect(&TimestampsAction, &QAction::toggled, this, [this](bool On) {
    // A stamp goes before the next byte, wherever the area stands.
    StampAtLineStart = true;
    LastChunkTime = -1;
    Settings.SetValue(kTimestamps, On);
    Settings.Sync();
  });
  PacketGapMs = Settings.Value(kPacketGap, kDefaultPacketGapMs).toInt();
  if (PacketGapMs < 1) PacketGapMs = kDefaultPacketGapMs;
  PacketGapAction.setObjectName(QStringLiteral("PacketGap"));
  PacketGapAction.setText(QStringLiteral("十六进制分包间隔：%1 ms…").arg(PacketGapMs));
  connect(&PacketGapAction, &QAction::triggered, this, [this] {
    bool ok = false;
    const int gap =
        QInputDialog::getInt(this, QStringLiteral("十六进制分包间隔"),
                             QStringLiteral("相隔超过此时间（毫秒）的数据另起一行并加时间戳："),
                             PacketGapMs, 1, 60000, 1, &ok);
    if (ok) SetPacketGap(gap);
  });
  Menus.View->addSeparator();
  Menus.View->addAction(&TimestampsAction);
  Menus.View->addAction(&PacketGapAction);
  BuildShowSentOption();
  BuildEncodingMenu();
}

void TFrmMain::SetPacketGap(int Ms) {
  PacketGapMs = std::max(1, Ms);
  PacketGapAction.setText(QStringLiteral("十六进制分包间隔：%1 ms…").arg(PacketGapMs));
  Settings.SetValue(kPacketGap, PacketGapMs);
  Settings.Sync();
}

bool TFrmMain::StartsPacket(qint64 ReadTime) const {
  return LastChunkTime < 0 || ReadTime - LastChunkTime > PacketGapMs;
}

void TFrmMain::RestampCutLine() {
  // A chunk that starts a line (or a packet) of its own brings its stamp anyway.
  if (!ShowReceived || AreaLineStamp < 0) return;
  if (RecHexOn ? StartsPacket(Comm1->LastReceiveTime()) : StampAtLineStart) return;
  // The stamp goes before the first bytes of a character that the clean kept, so that the
  // character still shows whole when its last byte comes.
  const ByteLog& kept = Memo1.Log();
  const QByteArray unfinished = kept.Copy(0, kept.Size());
  Memo1.Clear(ReceiveText::ClearKind::Everything);
  Stamped.clear();
  Stamps.AppendTo(AreaLineStamp, Stamped);
  Memo1.AppendBytes(Stamped);
  Memo1.AppendBytes(unfinished);
}

void TFrmMain::ShowStamped(QByteArrayView Chunk, bool ToCapture) {
  const qint64 readTime = Comm1->LastReceiveTime();
  Stamped.clear();
  if (RecHexOn) {
    const bool newPacket = StartsPacket(readTime);
    LastChunkTime = readTime;
    if (newPacket) Stamps.AppendTo(readTime, Stamped);
    AppendHexGroups(Chunk, Stamped);
    // A new packet's line ends the one before it, in each place that holds one.
    const QByteArrayView lineEnd = "\r\n";
    if (ShowReceived) {
      if (newPacket && !Memo1.EndsLine()) Memo1.AppendBytes(lineEnd);
      Memo1.AppendBytes(Stamped);
      if (newPacket) AreaLineStamp = readTime;
    }
    if (ToCapture) {
      if (newPacket && !Capture.EndsLine()) Capture.Append(lineEnd);
      Capture.Append(Stamped);
    }
    return;
  }
  // A line ends after LF, CR or CR LF; the LF of a CR LF starts nothing.
  bool stamped = false;
  for (const char byte : Chunk) {
    if (byte == '\0') continue;  // as without stamps, text mode leaves zero bytes out
    if (!(byte == '\n' && StampAfterCr) && StampAtLineStart) {
      Stamps.AppendTo(readTime, Stamped);
      StampAtLineStart = false;
      stamped = true;
    }
    Stamped += byte;
    StampAfterCr = byte == '\r';
    if (byte == '\r' || byte == '\n') StampAtLineStart = true;
  }
  if (ShowReceived) {
    Memo1.AppendBytes(Stamped);
    if (stamped) AreaLineStamp = readTime;  // a chunk's stamps all read its one time
  }
  if (ToCapture) Capture.Append(Stamped);
}

}  // namespace ui
