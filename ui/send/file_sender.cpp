#include "ui/send/file_sender.h"

#include <utility>

namespace ui {
namespace {

// How often a file that waits for the send worker checks that the port is still there: a port
// that was closed reports nothing more, and its file would otherwise wait for ever.
constexpr int kPortWatchMs = 200;

}  // namespace

FileSender::FileSender(SendPiece Send, PortIsOpen PortOpen, ReportFailure Report, QObject* parent)
    : QObject(parent),
      send_(std::move(Send)),
      portOpen_(std::move(PortOpen)),
      report_(std::move(Report)),
      portWatch_(this) {
  portWatch_.setInterval(kPortWatchMs);
  connect(&portWatch_, &QTimer::timeout, this, &FileSender::WatchPort);
}

void FileSender::Add(std::unique_ptr<QFile> File, QString Name) {
  const qint64 total = File->size();
  if (Name.isEmpty()) Name = File->fileName();
  files_.push_back({std::move(File), std::move(Name), LineEndConverter{}, total, 0, 0});
  if (files_.size() == 1) HandOver();  // a later file waits for the one before it
}

void FileSender::SendQueueEmpty() {
  inFlight_ = 0;
  HandOver();
}

void FileSender::Stop() {
  // A file on a port that never took any of it is not reported: a refused send is silent.
  if (!files_.empty() && files_.front().handed > 0) Report(files_.front(), QString());
  files_.clear();
  inFlight_ = 0;
  portWatch_.stop();
  // The buffers go too: a stopped large file should not keep its pieces' memory.
  std::vector<char>().swap(readBuffer_);
  next_ = NextPiece{};
}

void FileSender::Cancel() {
  files_.clear();
  Stop();
}

std::optional<FileSender::Progress> FileSender::Current() const {
  if (files_.empty()) return std::nullopt;
  const QueuedFile& current = files_.front();
  return Progress{current.name, current.handed, current.total, files_.size() - 1};
}

void FileSender::HandOver() {
  while (!files_.empty() && inFlight_ < kPiecesInFlight) {
    if (!next_.ready) Prepare();
    const NextPiece piece = std::exchange(next_, NextPiece{});
    if (piece.failed) {
      Report(files_.front(), files_.front().file->errorString());
      files_.pop_front();
      continue;
    }
    if (!piece.bytes.empty()) {
      if (!send_(piece.bytes)) {
        Stop();  // the port is gone: the rest of this file and the files after it with it
        return;
      }
      ++inFlight_;
    }
    files_.front().handed += piece.fileBytes;
    if (piece.ended) files_.pop_front();
  }
  // What is still in flight stays counted until the send worker reports its queue empty.
  if (files_.empty()) {
    portWatch_.stop();
    return;
  }
  if (!next_.ready) Prepare();
  if (!portWatch_.isActive()) portWatch_.start();
}

void FileSender::Prepare() {
  QueuedFile& current = files_.front();
  readBuffer_.resize(kPieceSize);
  next_.ready = true;
  next_.bytes.clear();
  // The file is sent as it was when it was given: what is written to it meanwhile stays out.
  const qint64 wanted = qMin(qint64(readBuffer_.size()), current.total - current.read);
  const qint64 got = wanted <= 0 ? 0 : current.file->read(readBuffer_.data(), wanted);
  if (got < 0) {
    next_.failed = true;
    return;
  }
  current.read += got;
  next_.fileBytes = got;
  current.lineEnds.Convert(std::string_view(readBuffer_.data(), std::size_t(got)), next_.bytes);
  // A short read is no end by itself; the end is the length at the start (or a read of
  // nothing, from a file cut shorter meanwhile).
  next_.ended = got == 0 || current.read >= current.total;
  if (next_.ended) current.lineEnds.Finish(next_.bytes);
}

void FileSender::Report(const QueuedFile& file, const QString& reason) {
  // The box runs an event loop of its own, so it opens after this turn, not in the middle of
  // handing over.
  QMetaObject::invokeMethod(
      this,
      [this, name = file.name, reason, handed = file.handed, total = file.total] {
        report_(name, reason, handed, total);
      },
      Qt::QueuedConnection);
}

void FileSender::WatchPort() {
  if (!portOpen_()) Stop();
}

}  // namespace ui
