// The file under way, in the status strip: how much of it has gone out, the time left at the
// line's rate, and a cancel (the link in the label, and an item of the 发送 menu). The strip
// is looked at a few times a second while a file is sent, not for each piece.
// Threads: see frm_main.h.
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <algorithm>

#include "ui/window/frm_main.h"

namespace ui {
namespace {

constexpr int kProgressFrameMs = 250;

QString Duration(qint64 seconds) {
  const qint64 hours = seconds / 3600;
  const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                        .arg(hours > 0 ? (seconds / 60) % 60 : seconds / 60,
                                             hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
                                        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  return hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(minutesAndSeconds) : minutesAndSeconds;
}

}  // namespace

void TFrmMain::BuildFileProgress() {
  // The window's until it first shows: joining the strip only then keeps the strip's height.
  FileProgressLabel.setParent(this);
  FileProgressLabel.setObjectName(QStringLiteral("FileProgressLabel"));
  FileProgressLabel.setTextFormat(Qt::RichText);
  FileProgressLabel.hide();
  connect(&FileProgressLabel, &QLabel::linkActivated, this, &TFrmMain::CancelFileSend);
  FileProgressFrame.setInterval(kProgressFrameMs);
  connect(&FileProgressFrame, &QTimer::timeout, this, &TFrmMain::ShowFileProgress);

  CancelFileAction.setText(QStringLiteral("取消发送文件"));
  CancelFileAction.setObjectName(QStringLiteral("CancelFile"));
  CancelFileAction.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  CancelFileAction.setEnabled(false);
  connect(&CancelFileAction, &QAction::triggered, this, &TFrmMain::CancelFileSend);
  Menus.Send->addAction(&CancelFileAction);
}

void TFrmMain::CancelFileSend() {
  if (!FileSending.Current()) return;
  FileSending.Cancel();
  // What of the files the port took but the line has not carried goes too; a send typed in the
  // meantime waits in the same queue and goes with it.
  Comm1->ClearSendQueue();
  ShowFileProgress();
}

void TFrmMain::ShowFileProgress() {
  const std::optional<FileSender::Progress> progress = FileSending.Current();
  CancelFileAction.setEnabled(progress.has_value());
  if (!progress) {
    FileProgressFrame.stop();
    FileProgressLabel.hide();
    return;
  }
  if (!FileProgressFrame.isActive()) FileProgressFrame.start();
  // Handed to the port is not yet on the line: what still waits in the send queue is not
  // counted as sent (line ends made CR LF make this a close guess, never more than handed).
  const qint64 waiting = qint64(Comm1->SendQueueBytes());
  const qint64 sent = std::max<qint64>(0, progress->handed - waiting);
  const qint64 bytesLeft = progress->total - progress->handed + waiting;
  const qint64 bytesPerSecond = std::max<qint64>(1, qint64(Comm1->BaudRate()) / 10);
  QString text = QStringLiteral("发送文件 %1：%2 / %3 字节，剩余约 %4")
                     .arg(QFileInfo(progress->fileName).fileName())
                     .arg(sent)
                     .arg(progress->total)
                     .arg(Duration((bytesLeft + bytesPerSecond - 1) / bytesPerSecond));
  if (progress->filesAfter > 0)
    text += QStringLiteral("（之后还有 %1 个文件）").arg(progress->filesAfter);
  FileProgressLabel.setText(text.toHtmlEscaped() + QStringLiteral(" <a href=\"cancel\">取消</a>"));
  FileProgressLabel.setToolTip(QDir::toNativeSeparators(progress->fileName));
  if (FileProgressLabel.parent() != statusBar()) statusBar()->addWidget(&FileProgressLabel);
  FileProgressLabel.show();
}

}  // namespace ui
