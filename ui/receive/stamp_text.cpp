/*
 * Builds the text of a time stamp and of the gap between stamps, appending to the caller's string.
 * New and repeated stamps share Append, which formats the clock part anew when the whole second
 * changes. AppendTo also moves the time from which the next gap is counted; AppendAgain leaves it
 * alone.
 */
#include "ui/receive/stamp_text.h"

#include <QDateTime>
#include <array>
#include <charconv>

namespace ui {

void AppendGap(qint64 gap, std::string& out) {
  out += gap < 0 ? '-' : '+';
  const qint64 size = gap < 0 ? -gap : gap;
  std::array<char, 24> seconds;
  const auto end = std::to_chars(seconds.data(), seconds.data() + seconds.size(), size / 1000).ptr;
  out.append(seconds.data(), end);
  // A gap of 1013 ms leaves 13 here, written as 0, 1, 3: "+1.013".
  const auto millisecond = static_cast<int>(size % 1000);
  out += '.';
  out += static_cast<char>('0' + millisecond / 100);
  out += static_cast<char>('0' + millisecond / 10 % 10);
  out += static_cast<char>('0' + millisecond % 10);
}

void StampText::AppendTo(qint64 time, std::string& out, std::string_view Mark) {
  // The first stamp has no predecessor; subtracting the minimum value could overflow.
  const qint64 gap = last_ == std::numeric_limits<qint64>::min() ? 0 : time - last_;
  last_ = time;
  lastGap_ = gap;
  Append(time, gap, out, Mark);
}

void StampText::AppendAgain(qint64 time, qint64 gap, std::string& out) {
  Append(time, gap, out, {});
}

void StampText::Append(qint64 time, qint64 gap, std::string& out, std::string_view mark) {
  // Floor division: the milliseconds of a time before 1970 count up from its second too.
  qint64 second = time / 1000;
  // Division truncates toward zero: -1 ms gives second 0, stepped down to -1, so millisecond
  // becomes 999.
  if (time % 1000 < 0) --second;
  const auto millisecond = static_cast<int>(time - second * 1000);
  if (second != second_) {
    clock_ = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(format_).toStdString();
    second_ = second;
  }
  out += '[';
  out += clock_;
  out += '.';
  out += static_cast<char>('0' + millisecond / 100);
  out += static_cast<char>('0' + millisecond / 10 % 10);
  out += static_cast<char>('0' + millisecond % 10);
  if (gap_) {
    out += ' ';
    AppendGap(gap, out);
  }
  out += mark;
  out += "] ";
}

}  // namespace ui
