#include "ui/receive/receive_area/receive_text.h"

#include <algorithm>
#include <limits>

namespace ui {
namespace {

std::uint32_t Saturated(qint64 cells) {
  return static_cast<std::uint32_t>(
      std::min<qint64>(cells, std::numeric_limits<std::uint32_t>::max()));
}

template <typename T>
void ShrinkIfLarge(std::vector<T>& v) {
  if (v.capacity() > 4096) v.shrink_to_fit();
}

// The index's entries (row starts, checkpoints) are sorted by byte: the first at or after
// `byte`, and the first after it.
template <typename Entries>
auto FirstFrom(Entries& entries, qint64 byte, std::size_t from = 0) {
  return std::lower_bound(entries.begin() + static_cast<std::ptrdiff_t>(from), entries.end(), byte,
                          [](const auto& e, qint64 b) { return e.byte < b; });
}
template <typename Entries>
auto FirstAfter(Entries& entries, qint64 byte, std::size_t from = 0) {
  return std::upper_bound(entries.begin() + static_cast<std::ptrdiff_t>(from), entries.end(), byte,
                          [](qint64 b, const auto& e) { return b < e.byte; });
}

// Whether a byte goes to the escape parser: ESC, or any byte inside a sequence.
bool ForEscapes(char byte, const AnsiEscapes& escapes) {
  return static_cast<unsigned char>(byte) == AnsiEscapes::kEsc || !escapes.Ground();
}

bool IsPrintableAscii(const char16_t* units, int count) {
  return count == 1 && units[0] >= 0x20 && units[0] < 0x7F;
}

// Blanks let a row break after them; wide characters (CJK) before and after them.
bool IsBlank(const char16_t* units, int count) {
  return count == 1 && (units[0] == u' ' || units[0] == u'\t' || units[0] == 0x3000);
}
bool IsWide(const char16_t* units, int cells) {
  return cells >= 2 && units[0] >= 0x1100 && units[0] != 0x3000;
}

}  // namespace

void ReceiveText::Index(QByteArrayView bytes, qint64 at) {
  char16_t units[CharStream::kMaxOut];
  for (const char byte : bytes) {
    ++at;
    if (ForEscapes(byte, escapes_) && TakeEscapeByte(byte, at)) continue;
    const int count = stream_.Feed(byte, units);
    if (count == 1 && TakePlainAscii(units[0], at)) continue;
    if (count > 0) TakeCluster(units, count, at);
  }
}

bool ReceiveText::TakeEscapeByte(char byte, qint64 at) {
  openHasEscape_ = true;
  const AnsiEscapes::Role role = escapes_.Feed(static_cast<unsigned char>(byte));
  if (role == AnsiEscapes::Role::kEndStyled) styleChanges_.push_back({at, escapes_.Style()});
  if (!escapesHidden_ || role == AnsiEscapes::Role::kText) return false;
  // A sequence between CR and LF keeps them two line ends, as its characters do when shown.
  afterCr_ = false;
  // A sequence that ended is shown (as nothing), unless it came inside a character.
  if (role != AnsiEscapes::Role::kHidden && stream_.Clean()) shownEnd_ = at;
  return true;
}

void ReceiveText::ContinueWithStyle(const TextStyle& style) {
  if (!escapes_.Ground() || escapes_.Style() == style) return;
  escapes_ = AnsiEscapes(style);
  styleChanges_.push_back({log_.Size(), style});
}

TextStyle ReceiveText::StyleAt(qint64 byte) const {
  const auto after = FirstAfter(styleChanges_, byte);
  return after == styleChanges_.begin() ? TextStyle() : std::prev(after)->style;
}

qsizetype ReceiveText::TakePlainAsciiRun(QByteArrayView bytes, qint64 at) {
  // Left to the byte-at-a-time path: a character that starts past the row's last cell (a blank
  // there would hang, but this stops before it all the same), and the first whose end is due a
  // checkpoint.
  const qint64 lastPoint = checkpoints_.empty() ? 0 : checkpoints_.back().byte;
  const qint64 firstDueEnd = std::max(lineStart_.back(), lastPoint) + kCheckpointBytes;
  const qint64 limit = std::min({static_cast<qint64>(bytes.size()),
                                 columns_ - (openCells_ - open_.rowCell), firstDueEnd - at - 1});
  qsizetype taken = 0;
  qsizetype lastBlank = -1;
  for (; taken < limit; ++taken) {
    const auto byte = static_cast<unsigned char>(bytes[taken]);
    if (byte < 0x20 || byte >= 0x7F) break;
    if (byte == ' ') lastBlank = taken;
  }
  if (taken > 0) TookPlainAscii(at, taken, lastBlank);
  return taken;
}

void ReceiveText::ResetOpenLine() {
  openCells_ = 0;
  openLastStart_ = 0;
  open_ = WrapState{&wrapRows_};
  openBeyondAscii_ = false;
  openHasEscape_ = false;
  openHasChars_ = false;
}

void ReceiveText::NewRow(WrapState& state, qint64 byte, qint64 cell) const {
  state.starts->push_back({byte, cell});
  ++state.rows;
  state.rowCell = cell;
  state.breakCell = -1;
}

void ReceiveText::Wrap(WrapState& state, qint64 begin, qint64 end, qint64 cell, int cells,
                       bool blank, bool wide) const {
  if (!blank && cells > 0) {
    if (wide && cell > state.rowCell) {
      state.breakByte = begin;
      state.breakCell = cell;
    }
    // A character that starts past the row's last cell opens a row: at the last place the row
    // may break, else (a word longer than the row) at the character itself.
    if (cell - state.rowCell >= columns_ && state.breakCell > state.rowCell)
      NewRow(state, state.breakByte, state.breakCell);
    if (cell - state.rowCell >= columns_) NewRow(state, begin, cell);
  }
  if (blank || wide) {
    state.breakByte = end;
    state.breakCell = cell + cells;
  }
}

void ReceiveText::TakeCluster(const char16_t* units, int count, qint64 end) {
  int cells;
  bool visible;
  bool ends = false;
  const qint64 begin = shownEnd_;
  if (IsPrintableAscii(units, count)) {  // the common case
    cells = 1;
    visible = true;
    afterCr_ = false;
    if (units[0] == u' ') {
      open_.breakByte = end;
      open_.breakCell = openCells_ + 1;
    } else if (openCells_ - open_.rowCell >= columns_) {
      Wrap(open_, begin, end, openCells_, 1, false, false);
    }
  } else {
    visible = false;
    for (int i = 0; i < count; ++i) {
      const char16_t unit = units[i];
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
    for (int i = 0; i < count; ++i)
      openBeyondAscii_ = openBeyondAscii_ || units[i] >= 0x80;
    cells = widths_->Of(units, count, openCells_);
    Wrap(open_, begin, end, openCells_, cells, IsBlank(units, count), IsWide(units, cells));
  }
  if (visible) {
    if (cells > 0) openLastStart_ = openCells_;
    openHasChars_ = true;
  }
  openCells_ += cells;
  shownEnd_ = end;
  if (ends) {
    CloseLine(end);
  } else if (end - (checkpoints_.empty() ? 0 : checkpoints_.back().byte) >= kCheckpointBytes &&
             end - lineStart_.back() >= kCheckpointBytes && stream_.Clean() && escapes_.Ground()) {
    checkpoints_.push_back({end, openCells_});
  }
}

void ReceiveText::CloseLine(qint64 nextStart) {
  const auto line = static_cast<qint64>(lineLastStart_.size());
  if (line % kLinesPerBlock == 0) blockFirstRow_.push_back(closedRows_);
  lineLastStart_.push_back(Saturated(openLastStart_));
  lineRows_.push_back(Saturated(open_.rows));
  lineFlags_.push_back(static_cast<std::uint8_t>((openBeyondAscii_ ? kBeyondAscii : 0) |
                                                 (openHasEscape_ ? kHasEscape : 0)));
  closedRows_ += open_.rows;
  lineStart_.push_back(nextStart);
  ResetOpenLine();
}

void ReceiveText::Clear(ClearKind kind) {
  const qint64 from = kind == ClearKind::Everything ? log_.Size() : shownEnd_;
  // The style of what is kept, and of what comes, stays: the device set it and has not changed
  // it since (a clear is the user's, not the device's).
  std::vector<StyleChange> kept;
  if (const TextStyle style = StyleAt(from); !style.IsDefault()) kept.push_back({0, style});
  for (auto change = FirstAfter(styleChanges_, from); change != styleChanges_.end(); ++change)
    kept.push_back({change->byte - from, change->style});
  styleChanges_ = std::move(kept);
  log_.KeepFrom(from);
  ResetIndex();
  // Between chunks the decoder and afterCr_ stay: they belong to bytes still to come (the kept
  // half of a character, the LF of a CR LF), not to what was shown. So does a sequence under way.
  if (kind == ClearKind::Everything) {
    stream_ = CharStream(encoding_);
    escapes_ = AnsiEscapes(escapes_.Style());
    afterCr_ = false;
  }
  openHasEscape_ = !escapes_.Ground();
  for (qint64 at = 0; at < log_.Size(); ++at)
    openHasEscape_ = openHasEscape_ || static_cast<unsigned char>(log_.At(at)) == AnsiEscapes::kEsc;
}

void ReceiveText::SetEncoding(TextEncoding encoding) {
  if (encoding == encoding_) return;
  encoding_ = encoding;
  // Every encoding offered reads ASCII as ASCII, and its line ends (bytes 0Ah and 0Dh are no
  // part of any multi-byte character) as line ends: lines stay where they are, and only those
  // with other bytes may change.
  MarkStale(kBeyondAscii);
}

void ReceiveText::SetEscapesHidden(bool hidden) {
  if (hidden == escapesHidden_) return;
  escapesHidden_ = hidden;
  // A line end ends every sequence: lines stay where they are, and only those with an ESC
  // change.
  MarkStale(kHasEscape);
}

void ReceiveText::MarkStale(std::uint8_t marked) {
  for (std::uint8_t& flags : lineFlags_) {
    if ((flags & marked) != 0 && (flags & kStale) == 0) {
      flags |= kStale;
      ++staleLines_;
    }
  }
  ReopenLastLine();
}

void ReceiveText::ReopenLastLine() {
  const qint64 start = lineStart_.back();
  wrapRows_.erase(FirstFrom(wrapRows_, start), wrapRows_.end());
  checkpoints_.erase(FirstFrom(checkpoints_, start), checkpoints_.end());
  shownEnd_ = start;
  ResetOpenLine();
  stream_ = CharStream(encoding_);
  // A line starts outside every sequence; its style changes are read again with its bytes.
  styleChanges_.erase(FirstAfter(styleChanges_, start), styleChanges_.end());
  escapes_ = AnsiEscapes(StyleAt(start));
  afterCr_ = start > 0 && log_.At(start - 1) == '\r';
  qint64 at = start;
  log_.ForEachRun(start, log_.Size(), [&](QByteArrayView run) {
    Index(run, at);
    at += run.size();
  });
}

void ReceiveText::ResetIndex() {
  shownEnd_ = 0;
  lineStart_.assign(1, 0);
  lineLastStart_.clear();
  lineRows_.clear();
  lineFlags_.clear();
  staleLines_ = 0;
  wrapRows_.clear();
  blockFirstRow_.clear();
  checkpoints_.clear();
  ShrinkIfLarge(lineStart_);
  ShrinkIfLarge(lineLastStart_);
  ShrinkIfLarge(lineRows_);
  ShrinkIfLarge(lineFlags_);
  ShrinkIfLarge(wrapRows_);
  ShrinkIfLarge(blockFirstRow_);
  ShrinkIfLarge(checkpoints_);
  closedRows_ = 0;
  ResetOpenLine();
}

void ReceiveText::SetColumns(int columns) {
  columns = std::max(1, columns);
  if (columns == columns_) return;
  columns_ = columns;
  Recount();
}

void ReceiveText::Recount() {
  closedRows_ = 0;
  blockFirstRow_.clear();
  wrapRows_.clear();
  for (std::size_t line = 0; line < lineLastStart_.size(); ++line) {
    if (line % kLinesPerBlock == 0) blockFirstRow_.push_back(closedRows_);
    WrapState state{&wrapRows_};
    // A line whose characters all start within the first row cannot wrap. A stale one that did
    // is laid out now, as its old rows are gone; one that did not keeps one row until shown.
    if (lineLastStart_[line] >= static_cast<std::uint32_t>(columns_)) {
      if ((lineFlags_[line] & kStale) != 0) {
        state.rows = LayOutStale(static_cast<qint64>(line));
      } else {
        LayOut(static_cast<qint64>(line), state, nullptr);
      }
    }
    lineRows_[line] = Saturated(state.rows);
    closedRows_ += state.rows;
  }
  // The open line always: where its row may break matters to the bytes still to come.
  open_ = WrapState{&wrapRows_};
  LayOut(LogicalLineCount() - 1, open_, nullptr);
}

qint64 ReceiveText::LayOut(qint64 line, WrapState& state, std::vector<Checkpoint>* points) const {
  CharStream stream(encoding_);
  AnsiEscapes escapes;
  const qint64 start = LineStart(line);
  const qint64 end = LineEnd(line);
  qint64 at = start;
  qint64 begin = at;
  qint64 cell = 0;
  qint64 lastStart = 0;
  char16_t units[CharStream::kMaxOut];
  log_.ForEachRun(start, end, [&](QByteArrayView run) {
    for (const char byte : run) {
      ++at;
      if (ForEscapes(byte, escapes)) {
        const AnsiEscapes::Role role = escapes.Feed(static_cast<unsigned char>(byte));
        if (escapesHidden_ && role != AnsiEscapes::Role::kText) {
          if (role != AnsiEscapes::Role::kHidden && stream.Clean()) begin = at;
          continue;
        }
      }
      const int count = stream.Feed(byte, units);
      if (count == 0) continue;
      int cells = 1;
      if (IsPrintableAscii(units, count)) {
        Wrap(state, begin, at, cell, 1, units[0] == u' ', false);
        lastStart = cell;
      } else {
        cells = widths_->Of(units, count, cell);
        Wrap(state, begin, at, cell, cells, IsBlank(units, count), IsWide(units, cells));
        bool breaks = false;
        for (int i = 0; i < count; ++i)
          breaks = breaks || CellWidths::IsBreak(units[i]);
        if (cells > 0 && !breaks) lastStart = cell;
      }
      cell += cells;
      begin = at;
      if (points != nullptr && at < end &&
          at - (points->empty() ? start : points->back().byte) >= kCheckpointBytes &&
          at - start >= kCheckpointBytes && stream.Clean() && escapes.Ground())
        points->push_back({at, cell});
    }
  });
  return lastStart;
}

void ReceiveText::Freshen(qint64 line) const {
  if (line < 0 || line >= static_cast<qint64>(lineFlags_.size())) return;
  const auto index = static_cast<std::size_t>(line);
  if ((lineFlags_[index] & kStale) == 0) return;
  const qint64 rows = LayOutStale(line);
  const qint64 delta = rows - lineRows_[index];
  lineRows_[index] = Saturated(rows);
  if (delta != 0) {
    closedRows_ += delta;
    for (auto block = static_cast<std::size_t>(line / kLinesPerBlock) + 1;
         block < blockFirstRow_.size(); ++block)
      blockFirstRow_[block] += delta;
  }
}

qint64 ReceiveText::LayOutStale(qint64 line) const {
  const auto index = static_cast<std::size_t>(line);
  lineFlags_[index] &= static_cast<std::uint8_t>(~kStale);
  --staleLines_;

  std::vector<RowStart> rows;
  std::vector<Checkpoint> points;
  WrapState state{&rows};
  const qint64 lastStart = LayOut(line, state, &points);
  // A closed line's checkpoint is never at its end: its last byte ends the line.
  const qint64 start = LineStart(line);
  const qint64 end = LineStart(line + 1);
  const auto replace = [start, end](auto& all, const auto& fresh) {
    all.insert(all.erase(FirstFrom(all, start), FirstFrom(all, end)), fresh.begin(), fresh.end());
  };
  replace(wrapRows_, rows);
  replace(checkpoints_, points);
  lineLastStart_[index] = Saturated(lastStart);
  return state.rows;
}

qint64 ReceiveText::RowsOfLine(qint64 line) const {
  if (line >= static_cast<qint64>(lineRows_.size())) return open_.rows;
  return lineRows_[static_cast<std::size_t>(line)];
}

ReceiveText::RowStart ReceiveText::RowStartOf(qint64 line, qint64 rowInLine) const {
  line = std::clamp<qint64>(line, 0, LogicalLineCount() - 1);
  Freshen(line);
  rowInLine = std::min(rowInLine, RowsOfLine(line) - 1);
  if (rowInLine <= 0) return {LineStart(line), 0};
  // A line's rows after its first are the entries from its start on: none sits at a line start.
  return *(FirstFrom(wrapRows_, LineStart(line)) + (rowInLine - 1));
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
    rowInLine = std::min(row - closedRows_, open_.rows - 1);
    return;
  }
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
  auto it = FirstAfter(checkpoints_, byte);
  if (it != checkpoints_.begin() && std::prev(it)->byte > best.byte) best = *std::prev(it);
  return best;
}

ReceiveText::Walker::Walker(const ReceiveText& text, qint64 byte)
    : text_(&text), stream_(text.encoding_) {
  const qint64 line = text.LineOfByte(byte);
  text.Freshen(line);
  const Checkpoint from = text.CheckpointByByte(line, byte);
  StartAtCheckpoint(line, from.byte, from.cell);
  skipBeforeByte_ = byte;
  if (text.escapesHidden_) {
    const auto next = FirstAfter(text.styleChanges_, from.byte);
    nextStyle_ = static_cast<std::size_t>(next - text.styleChanges_.begin());
    style_ = text.StyleAt(from.byte);
  }
}

void ReceiveText::Walker::StartAtCheckpoint(qint64 line, qint64 byte, qint64 cell) {
  line_ = line;
  byte_ = byte;
  cell_ = cell;
}

bool ReceiveText::Walker::Step(Cluster& out) {
  const ReceiveText& text = *text_;
  qint64 begin = byte_;
  const bool hidden = text.escapesHidden_;
  while (byte_ < text.shownEnd_) {
    const char byte = text.log_.At(byte_++);
    if (hidden && ForEscapes(byte, escapes_)) {
      const AnsiEscapes::Role role = escapes_.Feed(static_cast<unsigned char>(byte));
      if (role != AnsiEscapes::Role::kText) {
        if (role != AnsiEscapes::Role::kHidden && stream_.Clean()) begin = byte_;
        continue;
      }
    }
    const int count = stream_.Feed(byte, out.units);
    if (count == 0) continue;
    out.begin = begin;
    out.end = byte_;
    out.line = line_;
    out.cell = cell_;
    out.count = count;
    out.lineBreak = false;
    for (int i = 0; i < count; ++i)
      out.lineBreak = out.lineBreak || CellWidths::IsBreak(out.units[i]);
    out.cells = IsPrintableAscii(out.units, count) ? 1 : text.widths_->Of(out.units, count, cell_);
    if (hidden) {
      const std::vector<StyleChange>& changes = text.styleChanges_;
      while (nextStyle_ < changes.size() && changes[nextStyle_].byte <= begin)
        style_ = changes[nextStyle_++].style;
    }
    out.style = style_;
    PlaceInRow(out);
    cell_ += out.cells;
    if (line_ + 1 < text.LogicalLineCount() && byte_ == text.LineStart(line_ + 1)) {
      ++line_;
      cell_ = 0;
    }
    return true;
  }
  return false;
}

void ReceiveText::Walker::PlaceInRow(Cluster& out) {
  const std::vector<RowStart>& rows = text_->wrapRows_;
  if (out.line != rowLine_) {
    rowLine_ = out.line;
    text_->Freshen(out.line);
    const auto first = FirstFrom(rows, text_->LineStart(out.line));
    const auto next = FirstAfter(rows, out.begin, static_cast<std::size_t>(first - rows.begin()));
    rowInLine_ = next - first;
    rowCell_ = next == first ? 0 : std::prev(next)->cell;
    nextRow_ = static_cast<std::size_t>(next - rows.begin());
  }
  // The rows of later lines start after this line's last byte, so they are never passed here.
  while (nextRow_ < rows.size() && rows[nextRow_].byte <= out.begin) {
    ++rowInLine_;
    rowCell_ = rows[nextRow_].cell;
    ++nextRow_;
  }
  out.row = rowInLine_;
  out.rowCell = out.cell - rowCell_;
}

bool ReceiveText::Walker::Next(Cluster& out) {
  while (Step(out)) {
    if (skipBeforeByte_ >= 0) {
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
    if (cluster.begin >= from) text.append(QStringView(cluster.units, cluster.count));
  }
  return text;
}

}  // namespace ui
