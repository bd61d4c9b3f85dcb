// "[hh:mm:ss.zzz] ", the stamp that starts a line when timestamps are on, for a time in
// milliseconds since the Unix epoch, in local time; with the gap on, also the time since the
// stamp before it, "[hh:mm:ss.zzz +0.013] ": the gap between a request and its answer is what
// stamps are read for. The log's text form stamps with the date as well, and marks what was sent.
//
// Threads: main thread only.
#pragma once

#include <QString>
#include <QtGlobal>
#include <limits>
#include <string>
#include <string_view>

namespace ui {

// Under a flood every line needs a stamp, and Qt's local-time conversion and formatting cost
// microseconds each: the local clock text is worked out once per second of time stamped. A
// change of zone offset falls on a whole second, so a second's clock text never goes stale.
class StampText {
 public:
  // Clock: how the whole seconds are written (QDateTime's format).
  explicit StampText(QString Clock = QStringLiteral("hh:mm:ss")) : format_(std::move(Clock)) {}

  void SetGap(bool On) { gap_ = On; }
  bool Gap() const { return gap_; }
  // The stamp for `time`, its gap counted from the stamp before; Mark goes before the "]".
  void AppendTo(qint64 time, std::string& out, std::string_view Mark = {});
  // A stamp made before, again (a line that auto-clean cut gets its own back).
  void AppendAgain(qint64 time, qint64 gap, std::string& out);
  // The gap of the last stamp made (0 for the first).
  qint64 LastGap() const { return lastGap_; }

 private:
  void Append(qint64 time, qint64 gap, std::string& out, std::string_view mark);

  QString format_;
  bool gap_ = false;
  qint64 second_ = std::numeric_limits<qint64>::min();  // whose clock text clock_ holds
  std::string clock_;
  qint64 last_ = std::numeric_limits<qint64>::min();  // the last stamp's time: none yet
  qint64 lastGap_ = 0;
};

// "+0.013": a gap in milliseconds as seconds with three decimals, signed.
void AppendGap(qint64 gap, std::string& out);

}  // namespace ui
