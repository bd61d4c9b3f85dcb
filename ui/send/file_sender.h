// Sends text files through the port in pieces, so that neither the window nor the send queue
// has to hold a whole large file: each piece is read, its line ends are turned into CR LF, and
// it is handed to the port; the next pieces follow when the send worker reports its queue
// empty, a couple at a time so that the line stays busy while the window reacts. Files given
// while one is being sent follow it, in order.
//
// Threads: main thread only. Every member is used by the window's handlers, by the send
// worker's empty-queue event and by the timer below, all of which the main thread's event loop
// runs one at a time, so nothing needs a lock.
#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/kit/conversions/line_ends.h"

namespace ui {

class FileSender : public QObject {
  Q_OBJECT

 public:
  // Hands one converted piece to the port and counts it; false when the port refused it.
  using SendPiece = std::function<bool(std::string_view Piece)>;
  // Whether the port is still open, looked at while waiting for the send worker.
  using PortIsOpen = std::function<bool()>;
  // Tells that a file was not sent whole: it could not be read (Reason: the system's words), or
  // the port stopped taking its pieces (Reason empty). Handed is how many of the file's bytes
  // had been handed to the port by then, of Total.
  using ReportFailure = std::function<void(const QString& FileName, const QString& Reason,
                                           qint64 Handed, qint64 Total)>;

  static constexpr std::size_t kPieceSize = 256 * 1024;
  static constexpr int kPiecesInFlight = 4;

  FileSender(SendPiece Send, PortIsOpen PortOpen, ReportFailure Report, QObject* parent);

  // Sends an open file after those already under way; the first pieces go at once. Name is
  // what reports call it (a file opened from a descriptor has no name of its own).
  void Add(std::unique_ptr<QFile> File, QString Name = {});
  // The send worker has written everything it was given: the next pieces go.
  void SendQueueEmpty();
  // The port was closed or changed: what has not been handed over yet is dropped, and a file
  // that was under way is reported as cut short.
  void Stop();
  // The user gave up the files: dropped like Stop, with nothing reported.
  void Cancel();

  // The file under way: its bytes handed to the port of its length, and the files after it.
  struct Progress {
    QString fileName;
    qint64 handed = 0;
    qint64 total = 0;
    std::size_t filesAfter = 0;
  };
  // Nothing when no file is being sent.
  std::optional<Progress> Current() const;

 private:
  struct QueuedFile {
    std::unique_ptr<QFile> file;
    QString name;
    LineEndConverter lineEnds;
    qint64 total = 0;   // the file's size when it was given: no more of it is ever read
    qint64 read = 0;    // the file's bytes read so far
    qint64 handed = 0;  // the file's bytes whose pieces the port took
  };
  // The first file's next piece, read and converted ahead so that it goes the moment the send
  // worker asks for more, while the pieces after it are being read.
  struct NextPiece {
    bool ready = false;
    bool ended = false;    // the file's last piece
    bool failed = false;   // the file could not be read
    std::string bytes;     // as sent
    qint64 fileBytes = 0;  // the file's bytes it holds, before the line ends were made CR LF
  };

  void HandOver();
  void Prepare();  // reads and converts the first file's next piece into next_
  void WatchPort();
  void Report(const QueuedFile& file, const QString& reason);

  SendPiece send_;
  PortIsOpen portOpen_;
  ReportFailure report_;
  std::deque<QueuedFile> files_;
  int inFlight_ = 0;              // pieces handed over since the queue was last reported empty
  std::vector<char> readBuffer_;  // one piece as read
  NextPiece next_;
  QTimer portWatch_;  // runs while a file waits for the send worker
};

}  // namespace ui
