// The plot's place among the received chunks' consumers: it cuts the bytes into lines (CR, LF or
// CR LF end one), notes the read time of each line's first byte, and at a line's end reads its
// numbers into the series. Per byte it only looks for the line's end and keeps the byte; a line
// longer than 4 KiB is not a line of numbers and is let go.
//
// Threads: main thread only.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <string>
#include <vector>

#include "ui/kit/traffic.h"
#include "ui/plot/plot_line_parser.h"
#include "ui/plot/plot_series.h"

namespace ui {

class PlotFeed : public ReceivedBytesConsumer {
 public:
  static constexpr std::size_t kMaxLine = 4096;

  explicit PlotFeed(PlotSeriesStore& Store) : store_(Store) {}

  void TakeReceived(QByteArrayView Chunk, qint64 ReadTime) override;
  // How lines are read from now on.
  void SetParser(PlotLineParser Parser) { parser_ = std::move(Parser); }
  const PlotLineParser& Parser() const { return parser_; }
  // The line under way is dropped (the plot was closed, or cleared).
  void DropLine();
  // The lines read so far (lines with text; an empty one between line ends is none).
  qint64 Lines() const { return lines_; }

 private:
  void EndLine();

  PlotSeriesStore& store_;
  PlotLineParser parser_;
  std::string line_;  // the line under way, without its end
  bool inLine_ = false;
  bool overlong_ = false;
  qint64 lineTime_ = 0;
  qint64 lines_ = 0;
  std::vector<PlotValue> values_;  // the last line's, kept for its storage
};

}  // namespace ui
