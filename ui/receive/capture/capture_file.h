// A capture: every received byte written to a file as it arrives, apart from the receive area
// (a stopped display, auto-clean and clear do not touch it). The bytes collect in memory and go
// to the file in large writes: when kWriteBytes have collected, and at least once a second, so
// that a crash loses at most a second. A write that fails (a full disk) stops the capture and is
// told through Failed, with the bytes that did not reach the file; the port and the receive area
// go on. So does a file taken from under its name (its folder removed, the file deleted or
// replaced): on Linux the writes would go on succeeding into a file that nobody can reach, so
// each write first looks that the name still leads to the file the capture made.
//
// Threads: main thread only. Appends come from the received-data handler, the flushes from the
// timer below; the event loop runs them one at a time. A write of kWriteBytes to the system's
// cache takes well under a millisecond, so writing here costs the window no stall.
#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

#include "platform/file_identity.h"

namespace ui {

class CaptureFile : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype kWriteBytes = 256 * 1024;
  static constexpr int kFlushMs = 1000;

  explicit CaptureFile(QObject* parent);
  ~CaptureFile() override;

  // Takes a file just made and open, and captures into it; a capture under way is stopped
  // first. A file whose name leads nowhere fails at once (Failed).
  void Start(std::unique_ptr<QFileDevice> File);
  void Append(QByteArrayView Bytes);
  // Writes what collected and closes the file; false (with Failed) when that write fails.
  bool Stop();

  bool Active() const { return file_ != nullptr; }
  QString FileName() const { return file_ ? file_->fileName() : QString(); }
  qint64 Size() const { return size_; }  // bytes taken since the start
  // Whether the last byte taken ends a line (true before the first).
  bool EndsLine() const { return lastByte_ == '\n' || lastByte_ == '\r'; }

 signals:
  // Unsaved: the last bytes taken, which did not reach the file.
  void Failed(const QString& FileName, const QString& Reason, qint64 Unsaved);
  // After each write to the file: the status strip shows the size.
  void Flushed();

 private:
  bool Flush();
  // Why the file no longer stands at its name; empty while it does.
  QString TakenAway() const;
  void Fail(const QString& Reason, qint64 Unsaved);

  std::unique_ptr<QFileDevice> file_;
  platform::FileIdentity identity_;  // what the file's name led to when the capture began
  // A vector, not a QByteArray: clearing it after each write keeps its room, and a byte is
  // appended without a call (a byte per chunk is the common case).
  std::vector<char> pending_;
  qint64 size_ = 0;
  char lastByte_ = '\n';
  QTimer flushTimer_;
};

}  // namespace ui
