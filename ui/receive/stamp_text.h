// "[hh:mm:ss.zzz] ", the stamp that starts a line when timestamps are on, for a time in
// milliseconds since the Unix epoch, in local time.
#pragma once

#include <QtGlobal>
#include <limits>
#include <string>

namespace ui {

// Under a flood every line needs a stamp, and Qt's local-time conversion and formatting cost
// microseconds each: the local "hh:mm:ss" is worked out once per second of time stamped. A
// change of zone offset falls on a whole second, so a second's clock text never goes stale.
class StampText {
 public:
  void AppendTo(qint64 time, std::string& out);

 private:
  qint64 second_ = std::numeric_limits<qint64>::min();  // whose clock text clock_ holds
  std::string clock_;
};

}  // namespace ui
