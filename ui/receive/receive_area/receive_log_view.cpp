#include "ui/receive/receive_area/receive_log_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

#include "ui/kit/words.h"
#include "ui/receive/receive_area/lazy_text.h"
#include "ui/receive/receive_area/paint_bands.h"

namespace ui {
namespace {

const QColor kInfoBk(0xFF, 0xFF, 0xE1);

// The window's 宋体 where the machine has it: its Latin letters take half of a Chinese one, as
// the cell grid needs. Else a face with the same property, else the system's fixed face.
QFont GridFont() {
  const QStringList installed = QFontDatabase::families();
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (const char* family :
       {"宋体", "SimSun", "NSimSun", "Noto Sans Mono CJK SC", "Noto Sans Mono CJK TC"}) {
    if (installed.contains(QString::fromUtf8(family))) {
      font = QFont(QString::fromUtf8(family));
      break;
    }
  }
  font.setPixelSize(12);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

bool IsPlainAscii(const Cluster& c) {
  return c.count == 1 && c.units[0] >= 0x20 && c.units[0] < 0x7F;
}

using ByteRanges = std::vector<std::pair<qint64, qint64>>;

// Adds [from, to) at the end of ranges, joined to the last one when they meet.
void AddRange(ByteRanges& ranges, qint64 from, qint64 to) {
  if (!ranges.empty() && ranges.back().second == from)
    ranges.back().second = to;
  else
    ranges.emplace_back(from, to);
}

// Whether the bytes met in order, as the clusters of a paint go by, lie in one of the ranges:
// one look-up for the first, then a step along.
class RangeWalk {
 public:
  explicit RangeWalk(const ByteRanges& ranges) : ranges_(ranges), at_(ranges.begin()) {}
  bool Holds(qint64 byte) {
    if (ranges_.empty()) return false;
    if (!lookedUp_) {
      at_ = std::upper_bound(
          ranges_.begin(), ranges_.end(), byte,
          [](qint64 b, const std::pair<qint64, qint64>& r) { return b < r.second; });
      lookedUp_ = true;
    }
    while (at_ != ranges_.end() && at_->second <= byte)
      ++at_;
    return at_ != ranges_.end() && at_->first <= byte;
  }

 private:
  const ByteRanges& ranges_;
  ByteRanges::const_iterator at_;
  bool lookedUp_ = false;
};

}  // namespace

TReceiveLogView::TReceiveLogView(QWidget* parent)
    : QAbstractScrollArea(parent),
      widths_(GridFont()),
      text_(widths_),
      faces_(widths_.Font(), widths_.CellPixels(), widths_.RowPixels(),
             QFontMetrics(widths_.Font()).ascent()),
      ansiPalette_(Qt::black, kInfoBk),
      frame_(this),
      scrollBarRedraw_(this) {
  setFont(widths_.Font());
  viewport()->setFont(widths_.Font());
  viewport()->setCursor(Qt::IBeamCursor);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DrawInBands(*verticalScrollBar());
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::ClickFocus);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, kInfoBk);
  colours.setColor(QPalette::Text, Qt::black);
  setPalette(colours);
  // Every paint covers its whole rectangle, so scrolling can move the pixels already drawn and
  // a frame repaints only the rows that changed.
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  frame_.setSingleShot(true);
  frame_.setInterval(kFrameMs);
  connect(&frame_, &QTimer::timeout, this, &TReceiveLogView::ShowFrame);
  scrollBarRedraw_.setSingleShot(true);
  scrollBarRedraw_.setInterval(kScrollBarRedrawMs);
  connect(&scrollBarRedraw_, &QTimer::timeout, this,
          [this] { verticalScrollBar()->setUpdatesEnabled(true); });
  // A bar the user holds follows the mouse at once, flood or not.
  connect(verticalScrollBar(), &QScrollBar::sliderPressed, this,
          [this] { verticalScrollBar()->setUpdatesEnabled(true); });
  // Only the user's moves of the bar (wheel, arrows, page, drag) hold the view or let it go;
  // those of the view's own (following, a match brought into view) do not come this way.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
    if (action != QAbstractSlider::SliderNoAction)
      UserScrolled(verticalScrollBar()->sliderPosition());
  });
  connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, &TReceiveLogView::UserScrolled);
  text_.SetColumns(ColumnsForWidth());
}

void TReceiveLogView::SetEncoding(TextEncoding encoding) {
  if (encoding == text_.Encoding()) return;
  text_.SetEncoding(encoding);
  CharacterEdgesMoved();
}

void TReceiveLogView::SetAnsiColours(bool on) {
  if (on == text_.EscapesHidden()) return;
  text_.SetEscapesHidden(on);
  CharacterEdgesMoved();
}

void TReceiveLogView::CharacterEdgesMoved() {
  // The selection goes, the end stays followed, and every row is drawn anew.
  anchor_ = caret_ = text_.ShownEnd();
  selectionHeld_ = false;
  UpdateHold();
  paintedEnd_ = 0;
  repaintAll_ = true;
  RequestFrame();
}

void TReceiveLogView::AppendSentBytes(QByteArrayView bytes) {
  const qint64 from = text_.Size();
  // What was sent is no part of the device's text: escapes in it set no style for what arrives.
  const TextStyle received = text_.NextStyle();
  AppendBytes(bytes);
  text_.ContinueWithStyle(received);
  AddRange(sent_, from, text_.Size());
}

void TReceiveLogView::AppendNoteBytes(QByteArrayView bytes) {
  const qint64 from = text_.Size();
  // A note is the program's, not the device's: it sets no style for what arrives either.
  const TextStyle received = text_.NextStyle();
  AppendBytes(bytes);
  text_.ContinueWithStyle(received);
  AddRange(notes_, from, text_.Size());
}

void TReceiveLogView::HighlightLine(qint64 line, QColor colour) {
  if (line < 0 || line >= text_.LogicalLineCount() || !colour.isValid()) return;
  const qint64 start = text_.LineStart(line);
  const auto at = std::lower_bound(
      highlights_.begin(), highlights_.end(), start,
      [](const std::pair<qint64, QRgb>& mark, qint64 byte) { return mark.first < byte; });
  if (at != highlights_.end() && at->first == start)
    at->second = colour.rgb();
  else
    highlights_.insert(at, {start, colour.rgb()});
  repaintAll_ = true;
  RequestFrame();
}

bool TReceiveLogView::EndsLine() const {
  if (text_.Size() == 0) return true;
  const char last = text_.Bytes().At(text_.Size() - 1);
  return last == '\n' || last == '\r';
}

void TReceiveLogView::Clear(ReceiveText::ClearKind kind) {
  // What a clear keeps moves to the start, and the sent and note ranges with it.
  const qint64 keptFrom =
      kind == ReceiveText::ClearKind::Everything ? text_.Size() : text_.ShownEnd();
  for (std::vector<std::pair<qint64, qint64>>* ranges : {&sent_, &notes_}) {
    std::vector<std::pair<qint64, qint64>> kept;
    for (const auto& [from, to] : *ranges)
      if (to > keptFrom) kept.emplace_back(std::max(from, keptFrom) - keptFrom, to - keptFrom);
    *ranges = std::move(kept);
  }
  std::vector<std::pair<qint64, QRgb>> marks;
  for (const auto& [start, colour] : highlights_)
    if (start >= keptFrom) marks.emplace_back(start - keptFrom, colour);
  highlights_ = std::move(marks);
  text_.Clear(kind);
  anchor_ = caret_ = 0;
  // Nothing is left to hold on to: the (empty) end is followed.
  selectionHeld_ = scrolledAway_ = false;
  UpdateHold();
  paintedEnd_ = 0;
  repaintAll_ = true;
  RequestFrame();
}

void TReceiveLogView::ScrollToEnd() {
  SyncScrollBar();
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  followEnd_ = false;
}

void TReceiveLogView::FollowEnd() {
  selectionHeld_ = scrolledAway_ = false;
  UpdateHold();
  if (anchor_ != caret_) repaintAll_ = true;
  anchor_ = caret_ = text_.ShownEnd();
  ScrollToEnd();
  viewport()->update();
}

void TReceiveLogView::UpdateHold() {
  const bool holding = selecting_ || selectionHeld_ || scrolledAway_;
  if (holding == holding_) return;
  holding_ = holding;
  if (holding) {
    followEnd_ = false;  // a frame already asked for scrolls no more
    return;
  }
  if (!dataBelow_) return;  // the next chunk brings the end into view, as it always did
  // What came in meanwhile is shown now.
  dataBelow_ = false;
  emit DataBelowChanged(false);
  if (anchor_ != caret_) repaintAll_ = true;
  anchor_ = caret_ = text_.ShownEnd();
  followEnd_ = true;
  RequestFrame();
}

void TReceiveLogView::TellDataBelow() {
  dataBelow_ = true;
  emit DataBelowChanged(true);
}

void TReceiveLogView::UserScrolled(int position) {
  // At the bottom the end is followed again; the bar's range may lag the rows by a frame, and
  // the next frame then shows the rest.
  const bool atEnd = position >= verticalScrollBar()->maximum();
  if (atEnd) selectionHeld_ = false;
  scrolledAway_ = !atEnd;
  UpdateHold();
}

void TReceiveLogView::StartFrameTimer() {
  framePending_ = true;
  // A frame soon after a quiet spell (an answer to what was typed); while data keeps coming,
  // fewer frames: each one scrolls and hands the whole view to the display again.
  const bool flowing = sinceFrame_.isValid() && sinceFrame_.elapsed() < kFlowingWithinMs;
  frame_.start(flowing ? kFlowFrameMs : kFrameMs);
}

void TReceiveLogView::ShowFrameIfDue() {
  if (!framePending_ || !sinceFrame_.isValid()) return;
  const qint64 since = sinceFrame_.elapsed();
  // After a quiet spell the frame waits its few milliseconds for the rest of an answer.
  if (since < kFlowFrameMs - kFrameEarlyMs || since >= kFlowingWithinMs) return;
  frame_.stop();
  ShowFrame();
}

void TReceiveLogView::ShowFrame() {
  framePending_ = false;
  sinceFrame_.start();
  SyncScrollBar();
  if (followEnd_) ScrollToEnd();
  if (repaintAll_) {
    viewport()->update();
  } else if (changedFrom_ >= 0) {
    // What was appended starts on this row; the rows above it are already on screen, but for
    // the row before, from which the appended bytes' word may have moved down whole.
    qint64 row = 0;
    qint64 cell = 0;
    RowCellOf(changedFrom_, row, cell);
    row = std::max<qint64>(0, row - 1);
    const qint64 y = kMargin + (row - verticalScrollBar()->value()) * widths_.RowPixels();
    const int top = static_cast<int>(std::clamp<qint64>(y, 0, viewport()->height()));
    viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
  }
  repaintAll_ = false;
  changedFrom_ = -1;
  emit FrameShown();
}

void TReceiveLogView::scrollContentsBy(int, int dy) {
  if (dy == 0) return;
  const int pixels = dy * widths_.RowPixels();
  if (std::abs(pixels) >= viewport()->height()) {
    viewport()->update();
    return;
  }
  viewport()->scroll(0, pixels);
  viewport()->update(0, 0, viewport()->width(), kMargin);  // the margin stays blank
}

int TReceiveLogView::VisibleRows() const {
  return std::max(1, (viewport()->height() - kMargin) / widths_.RowPixels());
}

int TReceiveLogView::ColumnsForWidth() const {
  // One cell stays spare at the right: a wide character that starts in the last cell shows.
  return std::max(1, (viewport()->width() - 2 * kMargin) / widths_.CellPixels() - 1);
}

void TReceiveLogView::SyncScrollBar() {
  scrollBarStale_ = false;
  const qint64 rows = text_.RowCount();
  const int visible = VisibleRows();
  const qint64 maximum = std::clamp<qint64>(rows - visible, 0, INT_MAX);
  QScrollBar* bar = verticalScrollBar();
  if (bar->maximum() != maximum && bar->updatesEnabled() && !bar->isSliderDown()) {
    // Drawing the scroll bar costs more than the new rows; while data flows it is drawn a few
    // times a second, not on every frame. Its range and value stay exact.
    bar->setUpdatesEnabled(false);
    scrollBarRedraw_.start();
  }
  bar->setPageStep(visible);
  bar->setSingleStep(1);
  bar->setRange(0, static_cast<int>(maximum));
}

void TReceiveLogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const int columns = ColumnsForWidth();
  if (columns != text_.Columns()) {
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    const qint64 top = ByteAtRowCell(bar->value(), 0);
    text_.SetColumns(columns);
    SyncScrollBar();
    if (atEnd) {
      bar->setValue(bar->maximum());
    } else {
      qint64 row = 0;
      qint64 cell = 0;
      RowCellOf(top, row, cell);
      bar->setValue(static_cast<int>(std::min<qint64>(row, INT_MAX)));
    }
  } else {
    SyncScrollBar();
  }
}

void TReceiveLogView::paintEvent(QPaintEvent* event) {
  if (scrollBarStale_) SyncScrollBar();
  QPainter painter(viewport());
  painter.setFont(widths_.Font());
  // Each rectangle on its own: after a scroll the region is the top margin and the new rows at
  // the bottom, and its bounding rectangle would be the whole view.
  qint64 painted = text_.ShownEnd() == 0 ? 0 : paintedEnd_;
  for (const QRect& area : event->region()) {
    painted = std::max(painted, PaintRows(painter, area));
  }
  paintedEnd_ = painted;

  const qint64 selFrom = SelStart();
  if (hasFocus() && selFrom == SelEnd()) {
    qint64 row = 0;
    qint64 cell = 0;
    RowCellOf(caret_, row, cell);
    const qint64 topRow = verticalScrollBar()->value();
    if (row >= topRow && row <= topRow + VisibleRows()) {
      const int x = kMargin + static_cast<int>(cell) * widths_.CellPixels();
      const int y = kMargin + static_cast<int>(row - topRow) * widths_.RowPixels();
      painter.fillRect(x, y, 1, widths_.RowPixels(), palette().color(QPalette::Text));
    }
  }
}

qint64 TReceiveLogView::PaintRows(QPainter& painter, const QRect& area) {
  const QColor base = palette().color(QPalette::Base);
  FillInBands(painter, area, base);
  qint64 painted = 0;
  if (area.bottom() < kMargin) return painted;  // the blank margin alone
  const int cellPx = widths_.CellPixels();
  const int rowPx = widths_.RowPixels();
  const int ascent = QFontMetrics(widths_.Font()).ascent();
  // Rows are placed from the top row shown; only those in the rectangle are walked.
  const qint64 topRow = verticalScrollBar()->value();
  const qint64 firstRow = topRow + std::max(0, area.top() - kMargin) / rowPx;
  const qint64 lastRow = topRow + std::max(0, area.bottom() - kMargin) / rowPx;
  const qint64 selFrom = SelStart();
  const qint64 selTo = SelEnd();
  const QColor textColour = palette().color(QPalette::Text);
  const QColor selectedText = palette().color(QPalette::HighlightedText);
  const QColor selectedBack = palette().color(QPalette::Highlight);
  // Sent bytes in blue, as terminals commonly show the local side.
  const QColor sentColour(0x1F, 0x5F, 0xBF);
  // Notes of the program's own (a script's log) in green.
  const QColor noteColour(0x1B, 0x7A, 0x3A);
  RangeWalk sentWalk(sent_);
  RangeWalk noteWalk(notes_);

  qint64 line = 0;
  qint64 rowInLine = 0;
  text_.LocateRow(firstRow, line, rowInLine);
  qint64 lineFirstRow = firstRow - rowInLine;
  ReceiveText::Walker walker(text_, text_.RowStartOf(line, rowInLine).byte);

  // The colours and face of a cluster: the selection's, the sent or the note colour, or its
  // style's; on the line's highlight (`lineBack`, the area's base where none) unless its style
  // has a background of its own.
  struct Look {
    QColor ink;
    QColor background;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Look&) const = default;
  };
  const auto lookOf = [&](bool selected, bool sent, bool note, const TextStyle& style,
                          const QColor& lineBack) {
    if (selected) return Look{selectedText, selectedBack};
    if (sent) return Look{sentColour, lineBack};
    if (note) return Look{noteColour, lineBack};
    if (style.IsDefault()) return Look{textColour, lineBack};
    const AnsiPalette::Colours& colours = ansiPalette_.Of(style);
    return Look{colours.ink, colours.background == base ? lineBack : colours.background,
                style.Has(TextStyle::kBold), style.Has(TextStyle::kItalic),
                style.Has(TextStyle::kUnderline)};
  };
  const auto underline = [&](const Look& look, int x, int y, int cells) {
    if (look.underline) painter.fillRect(x, y + ascent + 1, cells * cellPx, 1, look.ink);
  };

  // Runs of plain ASCII on one row are drawn together, from the cells.
  QString run;
  qint64 runRow = -1;
  qint64 runCell = 0;
  bool runSelected = false;
  bool runSent = false;
  bool runNote = false;
  TextStyle runStyle;
  QColor runBack = base;
  auto flush = [&] {
    if (run.isEmpty()) return;
    const int x = kMargin + static_cast<int>(runCell) * cellPx;
    const int y = kMargin + static_cast<int>(runRow - topRow) * rowPx;
    const Look look = lookOf(runSelected, runSent, runNote, runStyle, runBack);
    faces_.Cells(look.bold, look.italic)
        .Draw(painter, QPoint(x, y), run, look.ink, look.background);
    underline(look, x, y, static_cast<int>(run.size()));
    run.clear();
  };
  // The highlight of the line being painted (base: none), looked up as each line is met, and
  // the last row whose background it filled.
  qint64 backLine = -1;
  QColor back = base;
  qint64 filledRow = -1;
  const auto backOf = [&](qint64 ofLine) {
    if (ofLine == backLine) return;
    backLine = ofLine;
    back = base;
    if (highlights_.empty()) return;
    const qint64 start = text_.LineStart(ofLine);
    const auto at = std::lower_bound(
        highlights_.begin(), highlights_.end(), start,
        [](const std::pair<qint64, QRgb>& mark, qint64 byte) { return mark.first < byte; });
    if (at != highlights_.end() && at->first == start) back = QColor::fromRgb(at->second);
  };

  Cluster c;
  while (walker.Next(c)) {
    while (line < c.line) {
      lineFirstRow += text_.RowsOfLine(line);
      ++line;
    }
    const qint64 row = lineFirstRow + c.row;
    if (row > lastRow) break;
    painted = std::max(painted, c.end);
    backOf(c.line);
    if (back != base && row != filledRow) {
      flush();  // drawn before the row's fill would cover it
      filledRow = row;
      painter.fillRect(kMargin, kMargin + static_cast<int>(row - topRow) * rowPx,
                       viewport()->width() - 2 * kMargin, rowPx, back);
    }
    if (c.lineBreak || c.cells == 0) continue;
    const qint64 cell = c.rowCell;
    const bool selected = c.begin >= selFrom && c.end <= selTo && selFrom < selTo;
    const bool sent = sentWalk.Holds(c.begin);
    const bool note = noteWalk.Holds(c.begin);
    if (IsPlainAscii(c)) {
      if (!run.isEmpty() &&
          (row != runRow || cell != runCell + run.size() || selected != runSelected ||
           sent != runSent || note != runNote || !(c.style == runStyle) || back != runBack))
        flush();
      if (run.isEmpty()) {
        runRow = row;
        runCell = cell;
        runSelected = selected;
        runSent = sent;
        runNote = note;
        runStyle = c.style;
        runBack = back;
      }
      run.append(QChar(c.units[0]));
      continue;
    }
    flush();
    const int x = kMargin + static_cast<int>(cell) * cellPx;
    const int y = kMargin + static_cast<int>(row - topRow) * rowPx;
    const Look look = lookOf(selected, sent, note, c.style, back);
    if (look.background != base) painter.fillRect(x, y, c.cells * cellPx, rowPx, look.background);
    underline(look, x, y, c.cells);
    if (c.units[0] == u'\t' || c.units[0] < 0x20) continue;  // blank cells
    painter.setPen(look.ink);
    faces_.Glyphs(look.bold, look.italic)
        .Draw(painter, QPointF(x, y + ascent), QStringView(c.units, c.count));
  }
  flush();
  return painted;
}

void TReceiveLogView::RowCellOf(qint64 byte, qint64& row, qint64& cell) const {
  ReceiveText::Walker walker(text_, byte);
  Cluster c;
  if (walker.Next(c)) {
    row = text_.FirstRowOf(c.line) + c.row;
    cell = c.rowCell;
    return;
  }
  // The end: after the last character, on the last row of the last line.
  const qint64 line = walker.Line();
  const qint64 rowOfLine = text_.RowsOfLine(line) - 1;
  row = text_.FirstRowOf(line) + rowOfLine;
  cell = walker.Cell() - text_.RowStartOf(line, rowOfLine).cell;
}

qint64 TReceiveLogView::ByteAtRowCell(qint64 row, double cell) const {
  if (row < 0) return 0;
  if (row >= text_.RowCount()) return text_.ShownEnd();
  qint64 line = 0;
  qint64 rowInLine = 0;
  text_.LocateRow(row, line, rowInLine);
  ReceiveText::Walker walker(text_, text_.RowStartOf(line, rowInLine).byte);
  Cluster c;
  while (walker.Next(c)) {
    if (c.line != line || c.lineBreak || c.row != rowInLine) return c.begin;
    if (cell < static_cast<double>(c.rowCell) + c.cells / 2.0) return c.begin;
  }
  return text_.ShownEnd();
}

qint64 TReceiveLogView::PositionAt(const QPoint& point) const {
  const qint64 row = verticalScrollBar()->value() +
                     std::floor(static_cast<double>(point.y() - kMargin) / widths_.RowPixels());
  const double cell = static_cast<double>(point.x() - kMargin) / widths_.CellPixels();
  return ByteAtRowCell(row, cell);
}

qint64 TReceiveLogView::NextEdge(qint64 byte) const {
  ReceiveText::Walker walker(text_, byte);
  Cluster c;
  return walker.Next(c) ? c.end : text_.ShownEnd();
}

qint64 TReceiveLogView::PreviousEdge(qint64 byte) const {
  if (byte <= 0) return 0;
  ReceiveText::Walker walker(text_, byte - 1);
  Cluster c;
  return walker.Next(c) ? c.begin : 0;
}

void TReceiveLogView::Select(qint64 from, qint64 to) {
  anchor_ = std::clamp<qint64>(from, 0, text_.ShownEnd());
  caret_ = std::clamp<qint64>(to, 0, text_.ShownEnd());
  selectionHeld_ = anchor_ != caret_;
  UpdateHold();
  viewport()->update();
}

void TReceiveLogView::ShowSelection(qint64 from, qint64 to) {
  Select(from, to);
  followEnd_ = false;
  EnsureVisibleForUser(anchor_);
}

void TReceiveLogView::SelectAll() {
  Select(0, text_.ShownEnd());
}

void TReceiveLogView::Copy() const {
  if (SelStart() == SelEnd()) return;
  PutSelection(QClipboard::Clipboard);
}

void TReceiveLogView::PutSelection(QClipboard::Mode mode) const {
  QClipboard* clipboard = QApplication::clipboard();
  if (SelEnd() - SelStart() <= kEagerCopyBytes) {
    clipboard->setText(SelectedText(), mode);
    return;
  }
  // A large selection: its bytes now, their text when a program pastes it.
  clipboard->setMimeData(new LazyText(text_.Bytes().Snapshot(SelStart(), SelEnd()),
                                      text_.Encoding(), text_.EscapesHidden()),
                         mode);
}

void TReceiveLogView::MoveCaret(qint64 to, bool extend) {
  caret_ = std::clamp<qint64>(to, 0, text_.ShownEnd());
  if (!extend) anchor_ = caret_;
  selectionHeld_ = anchor_ != caret_;
  EnsureVisibleForUser(caret_);
  UpdateHold();
  viewport()->update();
}

void TReceiveLogView::EnsureVisibleForUser(qint64 byte) {
  QScrollBar* bar = verticalScrollBar();
  const int before = bar->value();
  EnsureVisible(byte);
  if (bar->value() != before) scrolledAway_ = bar->value() < bar->maximum();
  UpdateHold();
}

void TReceiveLogView::EnsureVisible(qint64 byte) {
  if (scrollBarStale_) SyncScrollBar();
  qint64 row = 0;
  qint64 cell = 0;
  RowCellOf(byte, row, cell);
  QScrollBar* bar = verticalScrollBar();
  if (row < bar->value()) {
    bar->setValue(static_cast<int>(std::min<qint64>(row, INT_MAX)));
  } else if (row >= bar->value() + VisibleRows()) {
    bar->setValue(static_cast<int>(std::min<qint64>(row - VisibleRows() + 1, INT_MAX)));
  }
}

void TReceiveLogView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  selecting_ = true;  // held while the button is down: a selection is being made
  MoveCaret(PositionAt(event->position().toPoint()), (event->modifiers() & Qt::ShiftModifier) != 0);
}

void TReceiveLogView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  MoveCaret(PositionAt(event->position().toPoint()), true);
}

void TReceiveLogView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (SelStart() != SelEnd() && QApplication::clipboard()->supportsSelection())
    PutSelection(QClipboard::Selection);
  selecting_ = false;  // a selection made stays held; a click alone holds nothing
  UpdateHold();
}

void TReceiveLogView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A word: the run of letters and digits around the point.
  const qint64 at = PositionAt(event->position().toPoint());
  auto isWordAt = [this](qint64 from) {
    ReceiveText::Walker walker(text_, from);
    Cluster c;
    return walker.Next(c) && c.begin == from && QChar(c.units[0]).isLetterOrNumber();
  };
  qint64 from = at;
  while (from > 0 && isWordAt(PreviousEdge(from)))
    from = PreviousEdge(from);
  qint64 to = at;
  while (to < text_.ShownEnd() && isWordAt(to))
    to = NextEdge(to);
  Select(from, to);
}

void TReceiveLogView::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Shift+C too: the copy key of terminals, which hands press here by habit.
  if (event == QKeySequence::Copy ||
      event->keyCombination() ==
          QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C)) {
    Copy();
    return;
  }
  if (event == QKeySequence::SelectAll) {
    SelectAll();
    return;
  }
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  qint64 row = 0;
  qint64 cell = 0;
  RowCellOf(caret_, row, cell);
  switch (event->key()) {
    case Qt::Key_Left:
      MoveCaret(PreviousEdge(caret_), extend);
      return;
    case Qt::Key_Right:
      MoveCaret(NextEdge(caret_), extend);
      return;
    case Qt::Key_Up:
      MoveCaret(row == 0 ? 0 : ByteAtRowCell(row - 1, static_cast<double>(cell)), extend);
      return;
    case Qt::Key_Down:
      MoveCaret(ByteAtRowCell(row + 1, static_cast<double>(cell)), extend);
      return;
    case Qt::Key_PageUp:
      MoveCaret(ByteAtRowCell(std::max<qint64>(0, row - VisibleRows()), static_cast<double>(cell)),
                extend);
      return;
    case Qt::Key_PageDown:
      MoveCaret(ByteAtRowCell(row + VisibleRows(), static_cast<double>(cell)), extend);
      return;
    case Qt::Key_Home:
      MoveCaret(control ? 0 : ByteAtRowCell(row, 0), extend);
      return;
    case Qt::Key_End:
      // Back to following the end: Ctrl+End always, End while the view is held.
      if (!extend && (control || holding_)) {
        FollowEnd();
        return;
      }
      MoveCaret(control ? text_.ShownEnd() : ByteAtRowCell(row, 1e18), extend);
      return;
    default:
      QAbstractScrollArea::keyPressEvent(event);
  }
}

void TReceiveLogView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy = menu.addAction(Words::tr("复制(&C)"), this, &TReceiveLogView::Copy);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(SelStart() != SelEnd());
  menu.addSeparator();
  QAction* all = menu.addAction(Words::tr("全选(&A)"), this, &TReceiveLogView::SelectAll);
  all->setShortcut(QKeySequence::SelectAll);
  all->setEnabled(text_.ShownEnd() > 0);
  menu.exec(event->globalPos());
}

void TReceiveLogView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TReceiveLogView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace ui
