#include "ui/receive/stamp_text.h"

#include <QDateTime>

namespace ui {

void StampText::AppendTo(qint64 time, std::string& out) {
  // Floor division: the milliseconds of a time before 1970 count up from its second too.
  qint64 second = time / 1000;
  if (time % 1000 < 0) --second;
  const auto millisecond = static_cast<int>(time - second * 1000);
  if (second != second_) {
    clock_ = QDateTime::fromMSecsSinceEpoch(second * 1000)
                 .toString(QStringLiteral("hh:mm:ss"))
                 .toStdString();
    second_ = second;
  }
  out += '[';
  out += clock_;
  out += '.';
  out += static_cast<char>('0' + millisecond / 100);
  out += static_cast<char>('0' + millisecond / 10 % 10);
  out += static_cast<char>('0' + millisecond % 10);
  out += "] ";
}

}  // namespace ui
