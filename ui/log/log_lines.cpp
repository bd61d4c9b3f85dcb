/*
 * Copies traffic to the Sink with a stamp before each line, looking at single bytes but writing
 * whole runs. Where a line stands is kept between calls, so a line that comes in several chunks
 * gets one stamp.
 */
#include "ui/log/log_lines.h"

namespace ui {
namespace {

const QByteArrayView kLineEnd = "\r\n";

}  // namespace

LogLines::LogLines() : stamps_(QStringLiteral("yyyy-MM-dd hh:mm:ss")) {
  stamps_.SetGap(true);
}

void LogLines::Received(QByteArrayView Chunk, qint64 Time, Sink& To) {
  Lines(Chunk, Time, "", To);
}

void LogLines::Sent(QByteArrayView Bytes, qint64 Time, Sink& To) {
  if (Bytes.isEmpty()) return;
  Cut(To);  // the send starts a line of its own
  Lines(Bytes, Time, " TX", To);
  Cut(To);  // and what comes next starts one too
}

void LogLines::Cut(Sink& To) {
  if (!atLineStart_) To.Write(kLineEnd);
  atLineStart_ = true;
  afterCr_ = false;
  lineBytes_ = 0;
}

void LogLines::Lines(QByteArrayView Bytes, qint64 Time, const char* Mark, Sink& To) {
  const char* const begin = Bytes.data();
  const char* const end = begin + Bytes.size();
  const char* run = begin;  // the bytes not yet written
  for (const char* at = begin; at < end; ++at) {
    const char byte = *at;
    // An LF right after CR still belongs to that line: "a\r", then "\nb" in the next chunk, stamps
    // a and b only.
    if (atLineStart_ && !(byte == '\n' && afterCr_)) {
      // What is pending belongs to the line before, so it goes out before LineBegins can change
      // files.
      if (at > run) To.Write(QByteArrayView(run, at - run));
      run = at;
      if (!To.LineBegins(Time, end - at)) return;
      stamp_.clear();
      stamps_.AppendTo(Time, stamp_, Mark);
      To.Write(stamp_);
      atLineStart_ = false;
      lineBytes_ = 0;
    }
    ++lineBytes_;
    afterCr_ = byte == '\r';
    if (byte == '\r' || byte == '\n') atLineStart_ = true;
  }
  if (end > run) To.Write(QByteArrayView(run, end - run));
}

}  // namespace ui
