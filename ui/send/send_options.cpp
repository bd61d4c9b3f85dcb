// The 发送 menu: the options this program adds to sending, kept between runs and restored at
// start. The line ending goes after each text send; the checksum after each hexadecimal send,
// computed over its bytes. Both are off at first, so that sends go out as they always have.
// Also the status strip's count of skipped auto-send ticks (send_panel.cpp).
// Threads: see frm_main.h.
#include <QActionGroup>
#include <QMenuBar>

#include "ui/window/frm_main.h"

namespace ui {
namespace {

const QString kLineEnd = QStringLiteral("send/line-end");
const QString kChecksum = QStringLiteral("send/checksum");
const QString kHistory = QStringLiteral("send/history");

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

void TFrmMain::BuildSendMenu() {
  // The skipped auto-send ticks; they join the status strip at the first skipped tick
  // (ShowSkippedTicks), since even hidden they would change the strip's height at start.
  SkippedTicksLabel.setObjectName(QStringLiteral("SkippedTicksLabel"));
  ShowSkippedTicks(0);

  SentHistory = SendHistory(Settings.Value(kHistory).toStringList());
  ShowHistoryTip(false);
  // Kept a little after a send, not at each: a run of sends costs one write of the settings.
  HistoryWrite.setSingleShot(true);
  HistoryWrite.setInterval(kHistoryWriteMs);
  connect(&HistoryWrite, &QTimer::timeout, this, &TFrmMain::KeepSentHistory);

  LineEndGroup.setExclusive(true);
  SendEnding = SendLineEndNamed(Settings.Value(kLineEnd).toString().toStdString());
  for (SendLineEnd end : kSendLineEnds) {
    const QString name = Latin1(SendLineEndName(end));
    QAction* item = Menus.Send->addAction(
        QStringLiteral("行尾：%1").arg(end == SendLineEnd::None ? QStringLiteral("无") : name));
    item->setObjectName(QStringLiteral("LineEnd ") + name);
    item->setCheckable(true);
    item->setChecked(end == SendEnding);
    LineEndGroup.addAction(item);
    connect(item, &QAction::triggered, this, [this, end, name] {
      SendEnding = end;
      Settings.SetValue(kLineEnd, name);
      Settings.Sync();
    });
  }

  Menus.Send->addSeparator();
  ChecksumGroup.setExclusive(true);
  SendChecksum = ChecksumNamed(Settings.Value(kChecksum).toString().toStdString());
  for (Checksum kind : kChecksums) {
    const QString name = QString::fromLatin1(ChecksumName(kind));
    QAction* item = Menus.Send->addAction(
        QStringLiteral("校验：%1").arg(kind == Checksum::None ? QStringLiteral("无") : name));
    item->setObjectName(QStringLiteral("Checksum ") + name);
    item->setCheckable(true);
    item->setChecked(kind == SendChecksum);
    ChecksumGroup.addAction(item);
    connect(item, &QAction::triggered, this, [this, kind, name] {
      SendChecksum = kind;
      Settings.SetValue(kChecksum, name);
      Settings.Sync();
    });
  }

  Menus.Send->addSeparator();
  BuildQuickSends();
  Menus.Send->addSeparator();
  BuildFileProgress();
}

void TFrmMain::RememberSent(const QString& Text) {
  ShowHistoryTip(SendHistory::TooLong(Text));
  if (!SentHistory.Remember(Text)) return;
  HistoryUnsaved = true;
  if (!HistoryWrite.isActive()) HistoryWrite.start();
}

void TFrmMain::KeepSentHistory() {
  HistoryWrite.stop();
  if (!HistoryUnsaved) return;
  HistoryUnsaved = false;
  Settings.SetValue(kHistory, SentHistory.Items());
  Settings.Sync();
}

void TFrmMain::ShowHistoryTip(bool LastTooLong) {
  // The send area is where the history is walked, so it tells what the history keeps.
  QString tip = QStringLiteral(
      "Ctrl+↑ / Ctrl+↓：翻看手动发送过的文本（最近 100 条；超过 4 KiB 的文本照常发送，但不存入"
      "历史）");
  if (LastTooLong) tip.prepend(QStringLiteral("刚发送的文本超过 4 KiB，未存入历史。\n"));
  Memo2.setToolTip(tip);
}

}  // namespace ui
