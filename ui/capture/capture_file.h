// A capture: every received byte written to a file as it arrives, apart from the receive area
// (a stopped display, auto-clean and clear do not touch it). The bytes collect in memory and go
// to the file in large writes: when kWriteBytes have collected, and at least once a second, so
// that a crash loses at most a second. A write that fails (a full disk, a folder taken away)
// stops the capture and is told through Failed; the port and the receive area go on.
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

namespace ui {

class CaptureFile : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype kWriteBytes = 256 * 1024;
  static constexpr int kFlushMs = 1000;

  explicit CaptureFile(QObject* parent);
  ~CaptureFile() override;

  // Takes an open file and captures into it; a capture under way is stopped first.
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
  void Failed(const QString& FileName, const QString& Reason);
  // After each write to the file: the status strip shows the size.
  void Flushed();

 private:
  bool Flush();

  std::unique_ptr<QFileDevice> file_;
  // A vector, not a QByteArray: clearing it after each write keeps its room, and a byte is
  // appended without a call (a byte per chunk is the common case).
  std::vector<char> pending_;
  qint64 size_ = 0;
  char lastByte_ = '\n';
  QTimer flushTimer_;
};

}  // namespace ui
