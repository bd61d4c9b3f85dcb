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

namespace ui {
namespace {

const QString kTimestamps = QStringLiteral("view/timestamps");
const QString kPacketGap = QStringLiteral("view/packet-gap-ms");

}  // namespace

void TFrmMain::BuildTimestampOptions() {
  TimestampsAction.setText(QStringLiteral("时间戳"));
  TimestampsAction.setObjectName(QStringLiteral("Timestamps"));
  TimestampsAction.setCheckable(true);
  TimestampsAction.setChecked(Settings.Value(kTimestamps, false).toBool());
  Display.SetTimestamps(TimestampsAction.isChecked());
  connect(&TimestampsAction, &QAction::toggled, this, [this](bool On) {
    Display.SetTimestamps(On);
    Settings.SetValue(kTimestamps, On);
    Settings.Sync();
  });
  const int kept = Settings.Value(kPacketGap, ReceiveDisplay::kDefaultPacketGapMs).toInt();
  Display.SetPacketGap(kept < 1 ? ReceiveDisplay::kDefaultPacketGapMs : kept);
  PacketGapAction.setObjectName(QStringLiteral("PacketGap"));
  PacketGapAction.setText(QStringLiteral("十六进制分包间隔：%1 ms…").arg(Display.PacketGap()));
  connect(&PacketGapAction, &QAction::triggered, this, [this] {
    bool ok = false;
    const int gap =
        QInputDialog::getInt(this, QStringLiteral("十六进制分包间隔"),
                             QStringLiteral("相隔超过此时间（毫秒）的数据另起一行并加时间戳："),
                             Display.PacketGap(), 1, 60000, 1, &ok);
    if (ok) SetPacketGap(gap);
  });
  Menus.View->addSeparator();
  Menus.View->addAction(&TimestampsAction);
  Menus.View->addAction(&PacketGapAction);
  BuildShowSentOption();
  BuildEncodingMenu();
}

void TFrmMain::SetPacketGap(int Ms) {
  Display.SetPacketGap(Ms);
  PacketGapAction.setText(QStringLiteral("十六进制分包间隔：%1 ms…").arg(Display.PacketGap()));
  Settings.SetValue(kPacketGap, Display.PacketGap());
  Settings.Sync();
}

}  // namespace ui
