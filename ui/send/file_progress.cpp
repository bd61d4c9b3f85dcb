// Threads: see file_progress.h.
#include "ui/send/file_progress.h"
#include "ui/kit/words.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtMath>
#include <algorithm>
#include <utility>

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

FileProgress::FileProgress(QMenu& Menu, QWidget& Window, QStatusBar& Strip, FileSender& Files,
                           serial::TComm& Comm, std::function<void()> FitStrip)
    : QObject(&Window),
      strip_(Strip),
      files_(Files),
      comm_(Comm),
      fitStrip_(std::move(FitStrip)),
      cancelAction_(this) {
  // The window's until it first shows: joining the strip only then keeps the strip's height.
  label_.setParent(&Window);
  label_.setObjectName(QStringLiteral("FileProgressLabel"));
  label_.setTextFormat(Qt::RichText);
  label_.setFixedWidth(0);  // its width is the strip's to give (ShowIn)
  label_.hide();
  connect(&label_, &QLabel::linkActivated, this, &FileProgress::Cancel);
  frame_.setInterval(kProgressFrameMs);
  connect(&frame_, &QTimer::timeout, this, &FileProgress::Show);

  cancelAction_.setText(Words::tr("取消发送文件"));
  cancelAction_.setObjectName(QStringLiteral("CancelFile"));
  cancelAction_.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  cancelAction_.setEnabled(false);
  connect(&cancelAction_, &QAction::triggered, this, &FileProgress::Cancel);
  if (!Menu.isEmpty()) Menu.addSeparator();
  Menu.addAction(&cancelAction_);
}

void FileProgress::Cancel() {
  if (!files_.Current()) return;
  files_.Cancel();
  // What of the files the port took but the line has not carried goes too; a send typed in the
  // meantime waits in the same queue and goes with it.
  comm_.ClearSendQueue();
  Show();
}

void FileProgress::Show() {
  const std::optional<FileSender::Progress> progress = files_.Current();
  cancelAction_.setEnabled(progress.has_value());
  if (!progress) {
    frame_.stop();
    label_.hide();
    return;
  }
  if (!frame_.isActive()) frame_.start();
  // Handed to the port is not yet on the line: what still waits in the send queue is not
  // counted as sent (line ends made CR LF make this a close guess, never more than handed).
  const qint64 waiting = qint64(comm_.SendQueueBytes());
  const qint64 sent = std::max<qint64>(0, progress->handed - waiting);
  const qint64 bytesLeft = progress->total - progress->handed + waiting;
  const qint64 bytesPerSecond = std::max<qint64>(1, qint64(comm_.BaudRate()) / 10);
  shown_ = {QDir::toNativeSeparators(progress->fileName),
            QFileInfo(progress->fileName).fileName(),
            QString::number(sent),
            QString::number(progress->total),
            Duration((bytesLeft + bytesPerSecond - 1) / bytesPerSecond),
            progress->filesAfter};
  if (label_.parent() != &strip_) strip_.addWidget(&label_);
  label_.show();
  fitStrip_();  // shows the text in the width the label gets
}

QString FileProgress::Text(const QString& Name) const {
  // One arg for all: a name holding "%1" stays as it is.
  QString text = Words::tr("发送文件 %1：%2 / %3 字节，剩余约 %4")
                     .arg(Name, shown_.sent, shown_.total, shown_.left);
  if (shown_.filesAfter > 0) text += Words::tr("（之后还有 %1 个文件）").arg(shown_.filesAfter);
  return text.toHtmlEscaped() + Words::tr(" <a href=\"cancel\">取消</a>");
}

int FileProgress::WidthWith(int NameCharacters) const {
  // So many characters of the name: its beginning and its end around an ellipsis.
  const QString& whole = shown_.name;
  QString name = whole;
  if (NameCharacters < whole.size())
    name = whole.left(NameCharacters / 2) + kEllipsis +
           whole.right(NameCharacters - NameCharacters / 2);
  return RichTextWidth(Text(name), label_.font());
}

void FileProgress::ShowIn(int Width) {
  const QFont& font = label_.font();
  const QFontMetrics metrics(font);
  const QString& whole = shown_.name;
  // The name loses what the text is too wide by, until the text fits or the name is an
  // ellipsis alone (the font measures it a little differently from the label's layout).
  QString name = whole;
  QString html = Text(name);
  for (int over = RichTextWidth(html, font) - Width; over > 0 && name != kEllipsis;
       over = RichTextWidth(html, font) - Width) {
    const int forName = metrics.horizontalAdvance(name) - over;
    name = forName > 0 ? metrics.elidedText(whole, Qt::ElideMiddle, forName) : QString();
    if (name.isEmpty()) name = kEllipsis;
    html = Text(name);
  }
  label_.setText(html);
  label_.setFixedWidth(Width);
  // Only a strip too short for the figures too cuts them: they are in the tooltip then.
  QString tip = shown_.path;
  if (RichTextWidth(html, font) > Width)
    tip += u'\n' + QTextDocumentFragment::fromHtml(html).toPlainText();
  label_.setToolTip(tip);
}

}  // namespace ui
