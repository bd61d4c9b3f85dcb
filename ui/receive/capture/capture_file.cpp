#include "ui/receive/capture/capture_file.h"
#include "ui/kit/words.h"

#include <utility>

namespace ui {

CaptureFile::CaptureFile(QObject* parent) : QObject(parent), flushTimer_(this) {
  flushTimer_.setInterval(kFlushMs);
  connect(&flushTimer_, &QTimer::timeout, this, &CaptureFile::Flush);
}

CaptureFile::~CaptureFile() {
  // The window is closing: what collected still goes to the file; there is nobody left to tell.
  const QSignalBlocker quiet(this);
  Stop();
}

void CaptureFile::Start(std::unique_ptr<QFileDevice> File) {
  Stop();
  file_ = std::move(File);
  size_ = 0;
  lastByte_ = '\n';
  pending_.reserve(kWriteBytes);
  // Taken by name, right after the file was made: Qt gives no handle of a file it opened on
  // Windows, and nothing has had the time to move it.
  const platform::Outcome found =
      platform::IdentifyFile(file_->fileName().toStdString(), identity_);
  if (!found.ok()) {
    Fail(Words::tr("文件已被删除或移走（%1）").arg(QString::fromStdString(found.Message())), 0);
    return;
  }
  flushTimer_.start();
}

void CaptureFile::Append(QByteArrayView Bytes) {
  if (!file_ || Bytes.isEmpty()) return;
  if (Bytes.size() == 1) {
    pending_.push_back(Bytes.front());
  } else {
    pending_.insert(pending_.end(), Bytes.begin(), Bytes.end());
  }
  size_ += Bytes.size();
  lastByte_ = Bytes.back();
  if (static_cast<qsizetype>(pending_.size()) >= kWriteBytes) Flush();
}

QString CaptureFile::TakenAway() const {
  platform::FileIdentity now;
  const platform::Outcome found = platform::IdentifyFile(file_->fileName().toStdString(), now);
  if (!found.ok())
    return Words::tr("文件已被删除或移走（%1）").arg(QString::fromStdString(found.Message()));
  if (now != identity_) return Words::tr("文件已被删除或移走，原处现在是另一个文件");
  return {};
}

bool CaptureFile::Flush() {
  if (!file_) return true;
  // Looked at before writing: what is written once the name leads elsewhere reaches nobody.
  const auto pendingSize = static_cast<qint64>(pending_.size());
  QString reason = TakenAway();
  qint64 done = 0;
  // A write that the disk cuts short returns what it took; the next write of the rest fails
  // with the system's reason.
  while (reason.isEmpty() && done < pendingSize) {
    const qint64 took = file_->write(pending_.data() + done, pendingSize - done);
    if (took <= 0) {
      reason = file_->errorString();
      break;
    }
    done += took;
  }
  if (reason.isEmpty() && !file_->flush()) reason = file_->errorString();
  pending_.clear();
  if (reason.isEmpty()) {
    emit Flushed();
    return true;
  }
  Fail(reason, pendingSize - done);
  return false;
}

void CaptureFile::Fail(const QString& Reason, qint64 Unsaved) {
  const QString name = file_->fileName();
  flushTimer_.stop();
  file_.reset();
  pending_ = std::vector<char>();
  emit Failed(name, Reason, Unsaved);
}

bool CaptureFile::Stop() {
  if (!file_) return true;
  if (!Flush()) return false;
  flushTimer_.stop();
  file_->close();
  const bool closed = file_->error() == QFileDevice::NoError;
  const QString name = file_->fileName();
  const QString reason = file_->errorString();
  file_.reset();
  pending_ = std::vector<char>();  // its room goes with the capture
  if (!closed) emit Failed(name, reason, 0);
  return closed;
}

}  // namespace ui
