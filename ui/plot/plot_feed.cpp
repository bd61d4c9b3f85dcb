/*
 * Gathers text until a line end, across as many chunks as it takes, then EndLine has it parsed and
 * stored.
 */
#include "ui/plot/plot_feed.h"

#include <algorithm>

namespace ui {

void PlotFeed::TakeReceived(QByteArrayView chunk, qint64 readTime) {
  const char* at = chunk.data();
  const char* const end = at + chunk.size();
  while (at < end) {
    const char* lineEnd = std::find_if(at, end, [](char c) { return c == '\n' || c == '\r'; });
    if (lineEnd > at) {
      if (!inLine_) {
        inLine_ = true;
        lineTime_ = readTime;
      }
      const auto length = static_cast<std::size_t>(lineEnd - at);
      if (line_.size() + length > kMaxLine)
        overlong_ = true;
      else if (!overlong_)
        line_.append(at, length);
    }
    if (lineEnd == end) return;
    // The LF of a CR LF finds no line begun, so the pair ends one line.
    if (inLine_) EndLine();
    at = lineEnd + 1;
  }
}

void PlotFeed::EndLine() {
  // An overlong line is counted too, so the numbers of later lines still match the input.
  ++lines_;
  if (!overlong_) {
    parser_.Parse(line_, values_);
    store_.Add(lines_, static_cast<double>(lineTime_), values_);
  }
  DropLine();
}

void PlotFeed::DropLine() {
  line_.clear();
  inLine_ = false;
  overlong_ = false;
}

}  // namespace ui
