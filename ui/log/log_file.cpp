#include "ui/log/log_file.h"

#include <utility>

namespace ui {

LogFile::LogFile(QObject* Parent) : QObject(Parent), file_(this) {
  connect(&file_, &CaptureFile::Failed, this, &LogFile::FileFailed);
  connect(&file_, &CaptureFile::Flushed, this, &LogFile::Flushed);
}

LogFile::~LogFile() {
  // The window is closing: what collected still goes to the file; there is nobody left to tell.
  const QSignalBlocker quiet(this);
  Stop();
}

bool LogFile::Start(LogForm Form, LogFileMaker Maker, qint64 Now) {
  Stop();
  form_ = Form;
  maker_ = std::move(Maker);
  lines_ = LogLines();
  counter_ = 1;
  return Open(Now, 0);
}

void LogFile::Stop() {
  file_.Stop();
}

bool LogFile::Open(qint64 Time, qint64 Unsaved) {
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(Time);
  nextMidnight_ = QDateTime(at.date().addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
  QString name;
  QString reason;
  std::unique_ptr<QFileDevice> file = maker_(at, counter_, name, reason);
  if (!file) {
    emit Failed(name, reason, Unsaved);
    return false;
  }
  ++counter_;
  file_.Start(std::move(file));
  if (!file_.Active()) return false;  // told by the capture's file
  emit Opened(file_.FileName());
  return true;
}

void LogFile::FileFailed(const QString& Name, const QString& Reason, qint64 Unsaved) {
  emit Failed(Name, Reason, Unsaved + placing_);
}

bool LogFile::Roll(qint64 Time, qint64 Unsaved) {
  // The file under way is closed whole before the next begins: a failure to write it stops
  // the log there, and no byte goes to the next.
  placing_ = Unsaved;
  const bool closed = file_.Stop();
  placing_ = 0;
  return closed && Open(Time, Unsaved);
}

void LogFile::TakeReceived(QByteArrayView Chunk, qint64 ReadTime) {
  if (!file_.Active() || Chunk.isEmpty()) return;
  if (form_.Text) {
    // A line that alone has grown past the size goes on in the next file.
    if (form_.MaxBytes > 0 && lines_.LineBytes() >= form_.MaxBytes) lines_.Cut(*this);
    lines_.Received(Chunk, ReadTime, *this);
    return;
  }
  const bool full =
      form_.MaxBytes > 0 && file_.Size() > 0 && file_.Size() + Chunk.size() > form_.MaxBytes;
  if ((full || MidnightPassed(ReadTime)) && !Roll(ReadTime, Chunk.size())) return;
  file_.Append(Chunk);
}

void LogFile::TakeSent(QByteArrayView Bytes, qint64 SendTime) {
  if (!file_.Active() || !form_.Text) return;  // the raw form holds what was received
  lines_.Sent(Bytes, SendTime, *this);
}

bool LogFile::LineBegins(qint64 Time, qint64 Left) {
  if (!file_.Active()) return false;
  const bool full = form_.MaxBytes > 0 && file_.Size() >= form_.MaxBytes;
  if (full || MidnightPassed(Time)) return Roll(Time, Left);
  return true;
}

}  // namespace ui
