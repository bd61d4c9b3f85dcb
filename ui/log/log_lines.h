// The log's text form: each line of the traffic stamped with the time it was read (or sent) and
// the time since the line before it, "[2025-01-02 03:04:05.123 +0.013] ", and what was sent on
// lines of its own, marked " TX" in the stamp, the bytes as they went. A line ends after LF, CR
// or CR LF, as the receive area's do; the bytes stay as they came. A received line that a send
// interrupts, and a send that does not end its line, are ended with CR LF, so that every line
// of the log starts with a stamp.
//
// Threads: main thread only.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <string>

#include "ui/receive/stamp_text.h"

namespace ui {

class LogLines {
 public:
  // Where the lines go, in order. LineBegins comes before each line's stamp (the log may go on
  // in a new file there); Left: the traffic's bytes from that line's start to the chunk's end.
  // False: nothing more is to be written.
  class Sink {
   public:
    virtual bool LineBegins(qint64 Time, qint64 Left) = 0;
    virtual void Write(QByteArrayView Text) = 0;

   protected:
    ~Sink() = default;
  };

  LogLines();

  void Received(QByteArrayView Chunk, qint64 Time, Sink& To);
  void Sent(QByteArrayView Bytes, qint64 Time, Sink& To);
  // Ends the line under way: the next byte starts a line with a stamp of its own.
  void Cut(Sink& To);
  // The bytes of the line under way so far (0 at a line's start).
  qint64 LineBytes() const { return atLineStart_ ? 0 : lineBytes_; }

 private:
  // The lines of Bytes; Mark: the stamp's mark (sent data's).
  void Lines(QByteArrayView Bytes, qint64 Time, const char* Mark, Sink& To);

  StampText stamps_;
  std::string stamp_;        // the stamp being written, reused
  bool atLineStart_ = true;  // the next byte starts a line ...
  bool afterCr_ = false;     // ... unless it is the LF of a CR LF
  qint64 lineBytes_ = 0;
};

}  // namespace ui
