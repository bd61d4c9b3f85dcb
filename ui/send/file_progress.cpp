// The file under way, in the status strip: how much of it has gone out, the time left at the
// line's rate, and a cancel (the link in the label, and an item of the 发送 menu). The strip
// is looked at a few times a second while a file is sent, not for each piece. When the strip is
// short, the file's name gives way (elided in the middle, whole in the tooltip: the order is
// ShareStatusStrip's); the figures and the cancel stay whole.
// Threads: see frm_main.h.
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtMath>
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

// How wide a label lays out this rich text.
int RichTextWidth(const QString& html, const QFont& font) {
  QTextDocument document;
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  document.setHtml(html);
  return qCeil(document.idealWidth());
}

const QString kEllipsis = QStringLiteral("…");

}  // namespace

void TFrmMain::BuildFileProgress() {
  // The window's until it first shows: joining the strip only then keeps the strip's height.
  FileProgressLabel.setParent(this);
  FileProgressLabel.setObjectName(QStringLiteral("FileProgressLabel"));
  FileProgressLabel.setTextFormat(Qt::RichText);
  FileProgressLabel.setFixedWidth(0);  // its width is the strip's to give (ShowFileProgressIn)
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
  FileProgressShown = {QDir::toNativeSeparators(progress->fileName),
                       QFileInfo(progress->fileName).fileName(),
                       QString::number(sent),
                       QString::number(progress->total),
                       Duration((bytesLeft + bytesPerSecond - 1) / bytesPerSecond),
                       progress->filesAfter};
  if (FileProgressLabel.parent() != statusBar()) statusBar()->addWidget(&FileProgressLabel);
  FileProgressLabel.show();
  StripFitting.Fit();  // shows the text in the width the label gets
}

QString TFrmMain::FileProgressText(const QString& Name) const {
  const FileProgressFigures& shown = FileProgressShown;
  // One arg for all: a name holding "%1" stays as it is.
  QString text = QStringLiteral("发送文件 %1：%2 / %3 字节，剩余约 %4")
                     .arg(Name, shown.sent, shown.total, shown.left);
  if (shown.filesAfter > 0) text += QStringLiteral("（之后还有 %1 个文件）").arg(shown.filesAfter);
  return text.toHtmlEscaped() + QStringLiteral(" <a href=\"cancel\">取消</a>");
}

int TFrmMain::FileProgressWidth(int NameCharacters) const {
  // So many characters of the name: its beginning and its end around an ellipsis.
  const QString& whole = FileProgressShown.name;
  QString name = whole;
  if (NameCharacters < whole.size())
    name = whole.left(NameCharacters / 2) + kEllipsis +
           whole.right(NameCharacters - NameCharacters / 2);
  return RichTextWidth(FileProgressText(name), FileProgressLabel.font());
}

void TFrmMain::ShowFileProgressIn(int Width) {
  const QFont& font = FileProgressLabel.font();
  const QFontMetrics metrics(font);
  const QString& whole = FileProgressShown.name;
  // The name loses what the text is too wide by, until the text fits or the name is an
  // ellipsis alone (the font measures it a little differently from the label's layout).
  QString name = whole;
  QString html = FileProgressText(name);
  for (int over = RichTextWidth(html, font) - Width; over > 0 && name != kEllipsis;
       over = RichTextWidth(html, font) - Width) {
    const int forName = metrics.horizontalAdvance(name) - over;
    name = forName > 0 ? metrics.elidedText(whole, Qt::ElideMiddle, forName) : QString();
    if (name.isEmpty()) name = kEllipsis;
    html = FileProgressText(name);
  }
  FileProgressLabel.setText(html);
  FileProgressLabel.setFixedWidth(Width);
  // Only a strip too short for the figures too cuts them: they are in the tooltip then.
  QString tip = FileProgressShown.path;
  if (RichTextWidth(html, font) > Width)
    tip += u'\n' + QTextDocumentFragment::fromHtml(html).toPlainText();
  FileProgressLabel.setToolTip(tip);
}

}  // namespace ui
