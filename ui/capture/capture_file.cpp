#include "ui/capture/capture_file.h"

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
  flushTimer_.start();
}

void CaptureFile::Append(QByteArrayView Bytes) {
  if (!file_ || Bytes.isEmpty()) return;
  pending_.append(Bytes.data(), Bytes.size());
  size_ += Bytes.size();
  lastByte_ = Bytes.back();
  if (pending_.size() >= kWriteBytes) Flush();
}

bool CaptureFile::Flush() {
  if (!file_) return true;
  QString reason;
  // A write that the disk cuts short returns what it took; the next write of the rest fails
  // with the system's reason.
  for (qsizetype done = 0; done < pending_.size();) {
    const qint64 took = file_->write(pending_.constData() + done, pending_.size() - done);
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
  const QString name = file_->fileName();
  flushTimer_.stop();
  file_.reset();
  emit Failed(name, reason);
  return false;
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
  pending_ = QByteArray();
  if (!closed) emit Failed(name, reason);
  return closed;
}

}  // namespace ui
