// The log's files: the traffic written as it comes, into one file after another. A new file
// begins when the one under way reaches its size, and at midnight, each named anew by its maker;
// the roll falls between chunks (raw bytes) or between lines (the text form), so every byte is
// in exactly one file and a line never spans two. In the raw form a chunk that would take the
// file past its size begins the next one; in the text form, the first line that begins once the
// file has reached its size (a file then holds at most one line more), and a line that alone
// grows past the size is cut at the next chunk and goes on, stamped again, in the next file.
// The writing is the capture's (CaptureFile): a write that fails stops the log, with the bytes
// that did not reach the file.
//
// Threads: main thread only.
#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QFileDevice>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "ui/log/log_lines.h"
#include "ui/receive/capture/capture_file.h"

namespace ui {

struct LogForm {
  bool Text = false;        // stamped lines, sent data among them; else the received bytes
  qint64 MaxBytes = 0;      // a new file once one reaches this; 0: no size limit
  bool AtMidnight = false;  // a new file each day
};

// Makes the log's next file, new and open, for a file that begins at At; Counter: the file's
// number, which the maker may count on past names taken. Name: its name, also on failure;
// Reason: why not.
using LogFileMaker = std::function<std::unique_ptr<QFileDevice>(const QDateTime& At, int& Counter,
                                                                QString& Name, QString& Reason)>;

class LogFile : public QObject, private LogLines::Sink {
  Q_OBJECT

 public:
  explicit LogFile(QObject* Parent);
  ~LogFile() override;

  // Begins the log with its first file, for a time of Now (ms since the epoch); a log under way
  // is stopped first. False (with Failed) when the file could not be made.
  bool Start(LogForm Form, LogFileMaker Maker, qint64 Now);
  void TakeReceived(QByteArrayView Chunk, qint64 ReadTime);
  void TakeSent(QByteArrayView Bytes, qint64 SendTime);
  // Writes what collected and closes the file.
  void Stop();

  bool Active() const { return file_.Active(); }
  const LogForm& Form() const { return form_; }
  QString FileName() const { return file_.FileName(); }
  qint64 Size() const { return file_.Size(); }

 signals:
  // The log stopped: FileName could not be made or written. Unsaved: the bytes that did not
  // reach it.
  void Failed(const QString& FileName, const QString& Reason, qint64 Unsaved);
  // A file begins: the first, and each after a roll.
  void Opened(const QString& FileName);
  // After each write to the file (the status strip shows the size).
  void Flushed();

 private:
  bool LineBegins(qint64 Time, qint64 Left) override;
  void Write(QByteArrayView Text) override { file_.Append(Text); }
  // Opens the file that begins at Time (ms); false once the log has failed.
  bool Open(qint64 Time, qint64 Unsaved);
  bool Roll(qint64 Time, qint64 Unsaved);
  bool MidnightPassed(qint64 Time) const { return form_.AtMidnight && Time >= nextMidnight_; }
  // The capture's file failed: what was to go after it is lost as well.
  void FileFailed(const QString& Name, const QString& Reason, qint64 Unsaved);

  CaptureFile file_;
  LogForm form_;
  LogFileMaker maker_;
  LogLines lines_;
  qint64 placing_ = 0;       // the bytes waiting for a roll to end, to write in the next file
  int counter_ = 1;          // the next file's number
  qint64 nextMidnight_ = 0;  // ms: the midnight after the file under way began
};

}  // namespace ui
