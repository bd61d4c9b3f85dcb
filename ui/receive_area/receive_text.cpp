/*
 * Keeps the received bytes and, beside them, an index of lines, wrapped rows and restart points.
 * Append and SetEncoding feed bytes through the decoder, and each finished cluster goes to
 * TakeCluster, which measures it and closes lines. Reading goes the other way: a row or byte is
 * looked up in the index, and a Walker decodes again from the nearest restart point. The text
 * itself is not stored, so the index must always match the log, the encoding and the column count.
 */
#include "ui/receive_area/receive_text.h"

#include <algorithm>
#include <limits>

namespace ui {
namespace {

// A longer line is held at the 32-bit maximum; a plain cast would wrap it to a small width.
std::uint32_t Saturated(qint64 cells) {
  return static_cast<std::uint32_t>(
      std::min<qint64>(cells, std::numeric_limits<std::uint32_t>::max()));
}

template <typename T>
void ShrinkIfLarge(std::vector<T>& v) {
  // Small buffers are kept, so frequent clearing does not free and allocate them each time.
  if (v.capacity() > 4096) v.shrink_to_fit();
}

}  // namespace

void ReceiveText::Append(QByteArrayView bytes) {
  if (bytes.isEmpty()) return;
  qint64 at = log_.Size();
  log_.Append(bytes);
  char16_t units[CharStream::kMaxOut];
  for (const char byte : bytes) {
    // Advanced before the byte is fed, so it is the offset just past the cluster's last byte.
    ++at;
    const int count = stream_.Feed(byte, units);
    if (count > 0) TakeCluster(units, count, at);
  }
}

void ReceiveText::TakeCluster(const char16_t* units, int count, qint64 end) {
  int cells;
  bool visible;
  bool ends = false;
  if (count == 1 && units[0] >= 0x20 && units[0] < 0x7F) {  // the common case, printable ASCII
    cells = 1;
    visible = true;
    afterCr_ = false;
  } else {
    visible = false;
    for (int i = 0; i < count; ++i) {
      const char16_t unit = units[i];
      // In "A\r\nB" the CR closes the line at offset 2. The LF closes nothing and becomes the
      // first byte of the next line, even when it arrives in a later chunk.
      if (unit == u'\n' && afterCr_) {  // CR LF is one line end
        afterCr_ = false;
        continue;
      }
      afterCr_ = false;
      if (CellWidths::IsBreak(unit)) {
        ends = true;
        afterCr_ = unit == u'\r';
      } else {
        visible = true;
      }
    }
    cells = widths_->Of(units, count, openCells_);
  }
  if (visible) {
    // Clusters without width, such as combining marks, do not move the last start, from which the
    // line's rows are counted.
    if (cells > 0) openLastStart_ = openCells_;
    openHasChars_ = true;
  }
  openCells_ += cells;
  shownEnd_ = end;
  if (ends) {
    CloseLine(end);
  } else if (end - (checkpoints_.empty() ? 0 : checkpoints_.back().byte) >= kCheckpointBytes &&
             end - lineStart_.back() >= kCheckpointBytes && stream_.Clean()) {
    // A Walker starts here with a fresh decoder, so the decoder must hold no partial character.
    // Short lines get no checkpoint, as their own start is near enough.
    checkpoints_.push_back({end, openCells_});
  }
}

void ReceiveText::CloseLine(qint64 nextStart) {
  const auto line = static_cast<qint64>(lineLastStart_.size());
  // Each block records the rows before its first line, so this must come before closedRows_ grows.
  if (line % kLinesPerBlock == 0) blockFirstRow_.push_back(closedRows_);
  lineLastStart_.push_back(Saturated(openLastStart_));
  closedRows_ += RowsOf(lineLastStart_.back());
  // The open line has a start but no last start yet, so lineStart_ stays one entry longer than
  // lineLastStart_.
  lineStart_.push_back(nextStart);
  openCells_ = 0;
  openLastStart_ = 0;
  openHasChars_ = false;
}

void ReceiveText::Clear(ClearKind kind) {
  // Bytes past shownEnd_ are an unfinished character, kept unless everything goes. ResetIndex
  // zeroes shownEnd_, so it has to come second.
  log_.KeepFrom(kind == ClearKind::Everything ? log_.Size() : shownEnd_);
  ResetIndex();
  // Between chunks the decoder and afterCr_ stay: they belong to bytes still to come (the kept
  // half of a character, the LF of a CR LF), not to what was shown.
  if (kind == ClearKind::Everything) {
    stream_ = CharStream(encoding_);
    afterCr_ = false;
  }
}

void ReceiveText::SetEncoding(TextEncoding encoding) {
  if (encoding == encoding_) return;
  encoding_ = encoding;
  // The bytes stay, but line ends, widths and checkpoints depend on the decoding, so the whole log
  // is indexed again.
  ResetIndex();
  stream_ = CharStream(encoding_);
  afterCr_ = false;
  qint64 at = 0;
  char16_t units[CharStream::kMaxOut];
  log_.ForEachRun(0, log_.Size(), [&](QByteArrayView run) {
    for (const char byte : run) {
      ++at;
      const int count = stream_.Feed(byte, units);
      if (count > 0) TakeCluster(units, count, at);
    }
  });
}

void ReceiveText::ResetIndex() {
  shownEnd_ = 0;
  // One start at 0 stands for the open line, which exists even in an empty text.
  lineStart_.assign(1, 0);
  lineLastStart_.clear();
  blockFirstRow_.clear();
  checkpoints_.clear();
  ShrinkIfLarge(lineStart_);
  ShrinkIfLarge(lineLastStart_);
  ShrinkIfLarge(blockFirstRow_);
  ShrinkIfLarge(checkpoints_);
  closedRows_ = 0;
  openCells_ = 0;
  openLastStart_ = 0;
  openHasChars_ = false;
}

void ReceiveText::SetColumns(int columns) {
  columns = std::max(1, columns);
  if (columns == columns_) return;
  columns_ = columns;
  Recount();
}

// Works from the stored last starts without decoding. The open line is not included; its rows are
// worked out when asked for.
void ReceiveText::Recount() {
  closedRows_ = 0;
  blockFirstRow_.clear();
  for (std::size_t line = 0; line < lineLastStart_.size(); ++line) {
    if (line % kLinesPerBlock == 0) blockFirstRow_.push_back(closedRows_);
    closedRows_ += RowsOf(lineLastStart_[line]);
  }
}

qint64 ReceiveText::RowsOfLine(qint64 line) const {
  if (line >= static_cast<qint64>(lineLastStart_.size())) return RowsOf(openLastStart_);
  return RowsOf(lineLastStart_[static_cast<std::size_t>(line)]);
}

qint64 ReceiveText::FirstRowOf(qint64 line) const {
  const auto closed = static_cast<qint64>(lineLastStart_.size());
  if (line >= closed) return closedRows_;
  const qint64 block = line / kLinesPerBlock;
  qint64 row = blockFirstRow_[static_cast<std::size_t>(block)];
  for (qint64 l = block * kLinesPerBlock; l < line; ++l)
    row += RowsOfLine(l);
  return row;
}

void ReceiveText::LocateRow(qint64 row, qint64& line, qint64& rowInLine) const {
  const auto closed = static_cast<qint64>(lineLastStart_.size());
  row = std::max<qint64>(row, 0);
  if (row >= closedRows_) {
    line = closed;
    rowInLine = std::min(row - closedRows_, RowsOf(openLastStart_) - 1);
    return;
  }
  // The last block starting at or before the row; the first starts at row 0, so there is always
  // one.
  const auto block = std::upper_bound(blockFirstRow_.begin(), blockFirstRow_.end(), row) -
                     blockFirstRow_.begin() - 1;
  qint64 first = blockFirstRow_[static_cast<std::size_t>(block)];
  for (line = block * kLinesPerBlock; line < closed; ++line) {
    const qint64 rows = RowsOfLine(line);
    if (row < first + rows) break;
    first += rows;
  }
  rowInLine = row - first;
}

qint64 ReceiveText::LineOfByte(qint64 byte) const {
  const auto after = std::upper_bound(lineStart_.begin(), lineStart_.end(), byte);
  return std::max<qint64>(0, after - lineStart_.begin() - 1);
}

ReceiveText::Checkpoint ReceiveText::CheckpointByByte(qint64 line, qint64 byte) const {
  Checkpoint best{LineStart(line), 0};
  auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), byte,
                             [](qint64 b, const Checkpoint& c) { return b < c.byte; });
  // A checkpoint before the line's start is passed over, as its cell counts from another line.
  if (it != checkpoints_.begin() && std::prev(it)->byte > best.byte) best = *std::prev(it);
  return best;
}

ReceiveText::Checkpoint ReceiveText::CheckpointByCell(qint64 line, qint64 cell) const {
  const qint64 start = LineStart(line);
  const qint64 end = LineEnd(line);
  // Cells restart at 0 on each line, so the search by cell is confined to this line's checkpoints.
  auto first = std::lower_bound(checkpoints_.begin(), checkpoints_.end(), start,
                                [](const Checkpoint& c, qint64 b) { return c.byte < b; });
  auto last = std::lower_bound(first, checkpoints_.end(), end,
                               [](const Checkpoint& c, qint64 b) { return c.byte < b; });
  auto it =
      std::upper_bound(first, last, cell, [](qint64 c, const Checkpoint& p) { return c < p.cell; });
  if (it == first) return {start, 0};
  return *std::prev(it);
}

ReceiveText::Walker::Walker(const ReceiveText& text, qint64 line, qint64 cell)
    : text_(&text), stream_(text.encoding_) {
  line = std::clamp<qint64>(line, 0, text.LogicalLineCount() - 1);
  const Checkpoint from = text.CheckpointByCell(line, cell);
  StartAtCheckpoint(line, from.byte, from.cell);
  skipBeforeCell_ = cell;
}

ReceiveText::Walker::Walker(const ReceiveText& text, qint64 byte)
    : text_(&text), stream_(text.encoding_) {
  const qint64 line = text.LineOfByte(byte);
  const Checkpoint from = text.CheckpointByByte(line, byte);
  StartAtCheckpoint(line, from.byte, from.cell);
  skipBeforeByte_ = byte;
}

void ReceiveText::Walker::StartAtCheckpoint(qint64 line, qint64 byte, qint64 cell) {
  line_ = line;
  startLine_ = line;
  byte_ = byte;
  cell_ = cell;
}

bool ReceiveText::Walker::Step(Cluster& out) {
  const ReceiveText& text = *text_;
  // Taken once, so a character of several bytes begins at its first byte.
  const qint64 begin = byte_;
  while (byte_ < text.shownEnd_) {
    const int count = stream_.Feed(text.log_.At(byte_++), out.units);
    if (count == 0) continue;
    out.begin = begin;
    out.end = byte_;
    out.line = line_;
    out.cell = cell_;
    out.count = count;
    out.lineBreak = false;
    for (int i = 0; i < count; ++i)
      out.lineBreak = out.lineBreak || CellWidths::IsBreak(out.units[i]);
    out.cells = text.widths_->Of(out.units, count, cell_);
    cell_ += out.cells;
    // Moves on after the cluster is filled in, so a line break still belongs to the line it ends.
    if (line_ + 1 < text.LogicalLineCount() && byte_ == text.LineStart(line_ + 1)) {
      ++line_;
      cell_ = 0;
    }
    return true;
  }
  return false;
}

bool ReceiveText::Walker::Next(Cluster& out) {
  while (Step(out)) {
    if (skipBeforeCell_ >= 0) {
      // If the line ends before the wanted cell, the walk goes on with the next line's first
      // cluster.
      if (out.line == startLine_ && out.cell < skipBeforeCell_) continue;
      skipBeforeCell_ = -1;
    }
    if (skipBeforeByte_ >= 0) {
      // A cluster that contains the wanted byte is handed out whole.
      if (out.end <= skipBeforeByte_) continue;
      skipBeforeByte_ = -1;
    }
    return true;
  }
  return false;
}

QString ReceiveText::TextOf(qint64 from, qint64 to) const {
  QString text;
  Walker walker(*this, from);
  Cluster cluster;
  while (walker.Next(cluster) && cluster.begin < to) {
    // A character that began before `from` is left out; one that begins before `to` is taken
    // whole, even if it ends after it.
    if (cluster.begin >= from) text.append(QStringView(cluster.units, cluster.count));
  }
  return text;
}

}  // namespace ui
