// The terminal screen as a widget: see terminal_view.h.
#include "ui/terminal/terminal_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace ui {
namespace {

// A code point above U+FFFF becomes two UTF-16 units here, and a combining mark follows its base.
// The callers leave out cells whose ch is 0, which would otherwise put a NUL into the text.
QString CellText(const TerminalCell& cell) {
  QString text = QString::fromUcs4(&cell.ch, 1);
  if (cell.mark) text += QString::fromUcs4(&cell.mark, 1);
  return text;
}

// Only Ctrl and Shift are looked at, so the key still matches with another modifier held as well.
bool IsCopyKey(const QKeyEvent& event, int key) {
  return event.key() == key && (event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) ==
                                   (Qt::ControlModifier | Qt::ShiftModifier);
}

}  // namespace

// 24 by 80 holds only until the first resizeEvent fits the screen to the widget.
TerminalView::TerminalView(QWidget* parent, const QFont& font, TerminalViewHooks hooks)
    : QWidget(parent), screen_(24, 80), hooks_(std::move(hooks)), bar_(Qt::Vertical, this) {
  setObjectName(QStringLiteral("Terminal"));
  // Out of the stored tab chain: entering the mode and a click give it the keys.
  setFocusPolicy(Qt::ClickFocus);
  // Qt no longer clears the background before a paint, so paintEvent has to fill every pixel of
  // the area itself, the strips beside and below the cells included.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled);
  setCursor(Qt::IBeamCursor);
  // The index is a bit set, 1 for bold and 2 for italic, so fonts_[3] is both. paintEvent builds
  // its index the same way.
  for (int i = 0; i < 4; ++i) {
    fonts_[i] = font;
    fonts_[i].setBold(i & 1);
    fonts_[i].setItalic(i & 2);
  }
  setFont(font);
  const QFontMetrics metrics(font);
  // Cell sizes are divisors in painting, resizing and mouse handling, hence at least 1.
  cellWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
  cellHeight_ = std::max(1, metrics.height());
  ascent_ = metrics.ascent();
  faces_.emplace(font, cellWidth_, cellHeight_, ascent_);
  ink_ = parent ? parent->palette().color(QPalette::Text) : QColor(Qt::black);
  paper_ = QColor(0xFF, 0xFF, 0xE1);
  frame_.setSingleShot(true);
  frame_.setInterval(kFrameMs);
  frame_.setTimerType(Qt::PreciseTimer);
  connect(&frame_, &QTimer::timeout, this, &TerminalView::Frame);
  barTimer_.setSingleShot(true);
  barTimer_.setInterval(kBarRedrawMs);
  connect(&barTimer_, &QTimer::timeout, this, &TerminalView::ShowBar);
  bar_.setCursor(Qt::ArrowCursor);
  bar_.setRange(0, 0);
  // The bar counts from the oldest line, scrolledUp_ from the newest: with a maximum of 500, a
  // value of 480 means 20 lines up. Changes made by ShowBar are skipped, as scrolledUp_ is their
  // source.
  connect(&bar_, &QScrollBar::valueChanged, this, [this](int value) {
    if (settingBar_) return;
    scrolledUp_ = bar_.maximum() - value;
    update();
  });
  screen_.SetAnswer([this](std::string_view bytes) {
    if (hooks_.Send) hooks_.Send(bytes);
  });
}

// Besides Frame, a resize and a key press feed early when they need the screen up to date.
// fedInFrame_ adds up all of these, so the next Frame still sees the full amount.
void TerminalView::FeedPending() {
  if (pending_.empty()) return;
  screen_.Feed(QByteArrayView(pending_.data(), qsizetype(pending_.size())));
  fedInFrame_ += pending_.size();
  pending_.clear();  // keeps its room
}

void TerminalView::StartFrame() {
  frameDue_ = true;
  frame_.start();
}

// The encoding is set before feeding, so the waiting bytes are decoded by the current option.
// Damage is taken last and covers whatever was fed since the previous frame, early feeds too.
void TerminalView::Frame() {
  frameDue_ = false;
  if (hooks_.Options) screen_.SetEncodingIfChanged(hooks_.Options().encoding);
  FeedPending();
  // The amount just fed picks the wait before the next frame: from kFeedAt bytes on it is
  // kFloodFrameMs, otherwise kFrameMs.
  frame_.setInterval(fedInFrame_ >= kFeedAt ? kFloodFrameMs : kFrameMs);
  fedInFrame_ = 0;
  const std::optional<TerminalScreen::Damage> damage = screen_.TakeDamage();
  if (!damage) return;
  // Every row may have moved, so the whole widget is repainted. pushed can be negative when a
  // taller screen takes lines back: 5 lines up with 3 pushed becomes 8, with -7 it stops at 0. The
  // upper limit keeps the view within the lines still held.
  if (damage->pushed != 0) {
    // Lines scrolled off: a view held up keeps showing the same lines.
    if (scrolledUp_ > 0)
      scrolledUp_ = static_cast<int>(std::clamp<long long>(
          scrolledUp_ + damage->pushed, 0, static_cast<long long>(screen_.Scrollback().size())));
    barDue_ = true;
    paintDue_ = true;
    update();
  } else if (damage->endRow > damage->firstRow) {
    paintDue_ = true;
    // Rows the screen changed, where the view shows them.
    const int first = damage->firstRow + scrolledUp_;
    // A view scrolled up shows screen rows further down. Damage to rows 3 up to 5, seen 2 lines up
    // with cells 16 high, repaints from y 80 for 32 pixels.
    const int end = damage->endRow + scrolledUp_;
    update(QRect(0, first * cellHeight_, bar_.x(), (end - first) * cellHeight_));
  }
  if (barDue_) ShowBar();
}

// While the view follows the output, the bar moves at most once per kBarRedrawMs and barTimer_
// catches up on the last change. A held slider or a view scrolled up is updated at once. Setting
// barShownAt_ to 0 beforehand gets past the wait.
void TerminalView::ShowBar() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (!bar_.isSliderDown() && now - barShownAt_ < kBarRedrawMs && scrolledUp_ == 0) {
    if (!barTimer_.isActive()) barTimer_.start();
    return;
  }
  barShownAt_ = now;
  barDue_ = false;
  const int lines = static_cast<int>(screen_.Scrollback().size());
  // setRange can clamp the value and emit valueChanged before setValue runs. If the maximum fell
  // from 100 to 40 with the value at 90, the handler would set scrolledUp_ to 0 and the view would
  // jump to the bottom.
  settingBar_ = true;
  bar_.setRange(0, lines);
  bar_.setPageStep(screen_.Rows());
  bar_.setValue(lines - scrolledUp_);
  settingBar_ = false;
}

// Positive goes towards older lines, negative towards the newest. At either end nothing changes
// and nothing is repainted.
void TerminalView::ScrollUp(int lines) {
  const int most = static_cast<int>(screen_.Scrollback().size());
  const int scrolled = std::clamp(scrolledUp_ + lines, 0, most);
  if (scrolled == scrolledUp_) return;
  scrolledUp_ = scrolled;
  // Needed when the move ends at the bottom, where ShowBar would otherwise put off the update.
  barShownAt_ = 0;
  ShowBar();
  update();
}

void TerminalView::ToBottom() {
  if (scrolledUp_ == 0) return;
  ScrollUp(-scrolledUp_);
}

long long TerminalView::LineOfRow(int row) const {
  return static_cast<long long>(screen_.Dropped() + screen_.Scrollback().size()) - scrolledUp_ +
         row;
}

TerminalLine TerminalView::RowCells(int row) const {
  const long long line = LineOfRow(row);
  const auto kept = static_cast<long long>(screen_.Scrollback().size());
  const long long index = line - static_cast<long long>(screen_.Dropped());
  TerminalLine cells;
  if (index < 0) return cells;
  if (index < kept) {
    cells = screen_.Scrollback()[static_cast<std::size_t>(index)];
  } else if (index - kept < screen_.Rows()) {
    cells = screen_.Row(static_cast<int>(index - kept));
  }
  return cells;
}

void TerminalView::paintEvent(QPaintEvent* event) {
  paintDue_ = false;
  QPainter painter(this);
  const QRect area = event->rect();
  const int firstRow = std::max(0, area.top() / cellHeight_);
  // QRect's bottom is inclusive, so the 1 makes an exclusive end: a bottom of 31 with cells 16
  // high gives row 2.
  const int endRow = std::min(screen_.Rows(), area.bottom() / cellHeight_ + 1);
  const int textWidth = bar_.x();
  painter.fillRect(QRect(0, screen_.Rows() * cellHeight_, textWidth, height()), paper_);
  const int textRight = screen_.Columns() * cellWidth_;
  painter.fillRect(QRect(textRight, 0, textWidth - textRight, height()), paper_);
  const TerminalScreen::Cursor cursor = screen_.CursorAt();
  // The cursor moves down with the screen's rows as the view scrolls up, and is not drawn once it
  // is past the last row.
  const bool cursorShown = cursor.visible && cursor.row + scrolledUp_ < screen_.Rows();
  QString run;
  for (int row = firstRow; row < endRow; ++row) {
    const TerminalLine cells = RowCells(row);
    const long long line = LineOfRow(row);
    const int y = row * cellHeight_;
    const TerminalCell blank;
    int column = 0;
    while (column < screen_.Columns()) {
      const auto at = [&](int c) -> const TerminalCell& {
        return static_cast<std::size_t>(c) < cells.size() ? cells[static_cast<std::size_t>(c)]
                                                          : blank;
      };
      const TerminalCell& first = at(column);
      const bool selected = Selected(line, column);
      const bool isCursor =
          cursorShown && row == cursor.row + scrolledUp_ && column == cursor.column;
      // A run: cells drawn alike, each one cell wide and of one UTF-16 unit, so that the font's
      // fixed advance places them (others are drawn at their own cells).
      int end = column + 1;
      const bool simple = first.width == 1 && first.ch != 0 && first.ch < 0x10000 && !first.mark;
      if (simple && !isCursor) {
        while (end < screen_.Columns()) {
          const TerminalCell& next = at(end);
          if (!next.SameLook(first) || next.width != 1 || next.ch == 0 || next.ch >= 0x10000 ||
              next.mark || Selected(line, end) != selected ||
              (cursorShown && row == cursor.row + scrolledUp_ && end == cursor.column))
            break;
          ++end;
        }
      } else if (first.width == 2) {
        end = std::min(screen_.Columns(), column + 2);
      }
      QColor fg = first.flags & TerminalCell::kDefaultFg ? ink_ : QColor(first.fg);
      QColor bg = first.flags & TerminalCell::kDefaultBg ? paper_ : QColor(first.bg);
      // The order matters: an inverse cell under the focused cursor is swapped twice and so stands
      // out from its inverse neighbours. The selection's colours then replace either result.
      if (first.flags & TerminalCell::kInverse) std::swap(fg, bg);
      if (isCursor && hasFocus()) std::swap(fg, bg);
      if (selected) {
        fg = palette().color(QPalette::HighlightedText);
        bg = palette().color(QPalette::Highlight);
      }
      const bool bold = first.flags & TerminalCell::kBold;
      const bool italic = first.flags & TerminalCell::kItalic;
      if (simple && !isCursor &&
          !(first.flags & (TerminalCell::kUnderline | TerminalCell::kStrike))) {
        run.clear();
        bool ascii = true;
        // Stops at the first character outside the AsciiCells range, leaving run incomplete. The
        // general path below therefore clears it and builds it again.
        for (int c = column; c < end && ascii; ++c) {
          const char32_t ch = at(c).ch;
          ascii = ch >= AsciiCells::kFirst && ch <= AsciiCells::kLast;
          run += QChar(char16_t(ch));
        }
        if (ascii) {  // the cells fill their background too
          faces_->Cells(bold, italic).Draw(painter, QPoint(column * cellWidth_, y), run, fg, bg);
          column = end;
          continue;
        }
      }
      const QRect cellsRect(column * cellWidth_, y, (end - column) * cellWidth_, cellHeight_);
      painter.fillRect(cellsRect, bg);
      // Without focus the cursor is an outline. drawRect reaches one pixel past the rectangle's
      // width and height, so it is shrunk to stay inside the cell.
      if (isCursor && !hasFocus()) {
        painter.setPen(ink_);
        painter.drawRect(cellsRect.adjusted(0, 0, -1, -1));
      }
      run.clear();
      for (int c = column; c < end; ++c) {
        const TerminalCell& cell = at(c);
        if (cell.ch == 0) continue;
        run += CellText(cell);
      }
      if (!run.trimmed().isEmpty()) {
        const int font = (bold ? 1 : 0) | (italic ? 2 : 0);
        // A reference to the shared font, so underline and strike-out must be set both on and off
        // for each run, or they would carry over to later ones.
        QFont& chosen = fonts_[font];
        chosen.setUnderline(first.flags & TerminalCell::kUnderline);
        chosen.setStrikeOut(first.flags & TerminalCell::kStrike);
        painter.setFont(chosen);
        painter.setPen(fg);
        painter.drawText(column * cellWidth_, y + ascent_, run);
      }
      column = end;
    }
  }
}

void TerminalView::resizeEvent(QResizeEvent*) {
  const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  bar_.setGeometry(width() - barWidth, 0, barWidth, height());
  FeedPending();  // what came was meant for the old size
  // Only whole cells count: a height of 500 with cells 16 high gives 31 rows, and paintEvent fills
  // the 4 pixels left over.
  screen_.Resize(height() / cellHeight_, (width() - barWidth) / cellWidth_);
  barShownAt_ = 0;
  ShowBar();
  update();
}

// Only a complete match counts, so the first chord of a longer sequence does not make a key the
// window's.
bool TerminalView::IsWindowKey(const QKeyEvent& event) const {
  const QKeySequence pressed(event.keyCombination());
  return std::any_of(windowKeys_.begin(), windowKeys_.end(), [&](const QKeySequence& keys) {
    return keys.matches(pressed) == QKeySequence::ExactMatch;
  });
}

// nullopt means that the key has no bytes for the device. Damage from the feed here stays in
// screen_ until Frame takes it.
std::optional<std::string> TerminalView::BytesOf(const QKeyEvent& event) {
  KeyBytesOptions options = hooks_.Options ? hooks_.Options() : KeyBytesOptions{};
  FeedPending();  // the device's last word on the cursor keys' mode
  options.applicationCursor = screen_.ApplicationCursorKeys();
  return KeyBytes(TerminalKey{event.key(), event.modifiers(), event.text()}, options);
}

bool TerminalView::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The keys the device takes are not the window's shortcuts (Ctrl+letters above all).
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override makes Qt deliver the key to keyPressEvent instead of triggering a
    // shortcut. The window's own keys are tested first and so win. Default options do here because
    // only the presence of bytes is asked for.
    if (!IsWindowKey(*key) &&
        (IsCopyKey(*key, Qt::Key_C) || IsCopyKey(*key, Qt::Key_V) ||
         KeyBytes(TerminalKey{key->key(), key->modifiers(), key->text()}, KeyBytesOptions{}))) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void TerminalView::keyPressEvent(QKeyEvent* event) {
  if (IsCopyKey(*event, Qt::Key_C)) {
    Copy();
    return;
  }
  if (IsCopyKey(*event, Qt::Key_V)) {
    Paste();
    return;
  }
  if (event->modifiers() == Qt::ShiftModifier &&
      (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
    // One row less than a page, so a line stays in sight: 24 rows move by 23.
    ScrollUp(event->key() == Qt::Key_PageUp ? screen_.Rows() - 1 : 1 - screen_.Rows());
    return;
  }
  const std::optional<std::string> bytes = BytesOf(*event);
  // No value passes the key on to QWidget, while an empty string counts as handled and still
  // brings the view to the bottom.
  if (!bytes) {
    QWidget::keyPressEvent(event);
    return;
  }
  SendKeyBytes(*bytes);
}

void TerminalView::SendKeyBytes(const std::string& bytes) {
  ToBottom();
  if (!bytes.empty() && hooks_.Send) hooks_.Send(bytes);
}

void TerminalView::Paste() {
  QString text = QApplication::clipboard()->text();
  if (text.isEmpty()) return;
  const KeyBytesOptions options = hooks_.Options ? hooks_.Options() : KeyBytesOptions{};
  // Lines end as the Enter key ends them.
  const std::string_view lineEnd = SendLineEndBytes(options.enter);
  // Done first so that a CR LF pair becomes one line end and not two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\n'),
               lineEnd.empty() ? QStringLiteral("\r")
                               : QString::fromLatin1(lineEnd.data(), qsizetype(lineEnd.size())));
  const QByteArray bytes = EncodeText(text, options.encoding);
  // The limit applies to the encoded bytes, not to characters. Without an AskPaste hook, a paste
  // above it is dropped.
  if (bytes.size() > kAskAboveBytes && !(hooks_.AskPaste && hooks_.AskPaste(bytes.size()))) return;
  SendKeyBytes(bytes.toStdString());
}

void TerminalView::wheelEvent(QWheelEvent* event) {
  const int notches = event->angleDelta().y() / 40;  // three lines a notch
  if (notches != 0) ScrollUp(notches);
  event->accept();
}

// The column is the nearest boundary between cells, not the cell under the pointer: with cells 10
// wide, x 14 gives 1 and x 15 gives 2. Columns() itself is allowed, so that the last cell can be
// selected.
TerminalView::Spot TerminalView::SpotAt(QPoint at) const {
  const int row = std::clamp(at.y() / cellHeight_, 0, screen_.Rows() - 1);
  const int column = std::clamp((at.x() + cellWidth_ / 2) / cellWidth_, 0, screen_.Columns());
  return Spot{LineOfRow(row), column};
}

// The end is exclusive and the direction of the drag does not matter: spots at columns 3 and 7 of
// one line select columns 3 to 6.
bool TerminalView::Selected(long long line, int column) const {
  if (!anchor_ || *anchor_ == head_) return false;
  const Spot from = std::min(*anchor_, head_);
  const Spot to = std::max(*anchor_, head_);
  const Spot here{line, column};
  return from <= here && here < to;
}

void TerminalView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  anchor_ = SpotAt(event->position().toPoint());
  // Equal ends mean an empty selection, so a plain click clears the old one.
  head_ = *anchor_;
  selecting_ = true;
  update();
}

void TerminalView::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_) return;
  const QPoint at = event->position().toPoint();
  // Dragging past the top or the bottom scrolls.
  if (at.y() < 0) ScrollUp(1);
  if (at.y() > height()) ScrollUp(-1);
  // Taken after scrolling, because SpotAt depends on scrolledUp_. It clamps the row, so a drag
  // outside the widget ends on the first or last row shown.
  head_ = SpotAt(at);
  update();
}

void TerminalView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  selecting_ = false;
  // Only platforms with a separate mouse selection, such as X11, get the text on release; the
  // ordinary clipboard is left to Copy.
  if (anchor_ && *anchor_ != head_ && QApplication::clipboard()->supportsSelection())
    QApplication::clipboard()->setText(SelectedText(), QClipboard::Selection);
}

// Takes columns from up to but not including to. A line already dropped gives an empty text, and
// the right half of a wide character adds nothing.
QString TerminalView::LineText(long long line, int from, int to) const {
  const auto kept = static_cast<long long>(screen_.Scrollback().size());
  const long long index = line - static_cast<long long>(screen_.Dropped());
  QString text;
  const auto add = [&](const TerminalCell& cell) {
    if (cell.ch != 0) text += CellText(cell);
  };
  if (index < 0) return text;
  if (index < kept) {
    const TerminalLine& cells = screen_.Scrollback()[static_cast<std::size_t>(index)];
    for (int c = from; c < to && static_cast<std::size_t>(c) < cells.size(); ++c)
      add(cells[static_cast<std::size_t>(c)]);
  } else if (index - kept < screen_.Rows()) {
    for (int c = from; c < to && c < screen_.Columns(); ++c)
      add(screen_.Cell(static_cast<int>(index - kept), c));
  }
  // Screen rows are padded with blanks up to the full width, which should not end up in copied
  // text.
  while (text.endsWith(QLatin1Char(' ')))
    text.chop(1);
  return text;
}

QString TerminalView::SelectedText() const {
  if (!anchor_ || *anchor_ == head_) return {};
  const Spot from = std::min(*anchor_, head_);
  const Spot to = std::max(*anchor_, head_);
  QStringList lines;
  for (long long line = from.line; line <= to.line; ++line)
    lines << LineText(line, line == from.line ? from.column : 0,
                      line == to.line ? to.column : screen_.Columns());
  return lines.join(QLatin1Char('\n'));
}

void TerminalView::SelectAll() {
  anchor_ = Spot{static_cast<long long>(screen_.Dropped()), 0};
  // LineOfRow subtracts scrolledUp_, so adding it back gives the screen's last row wherever the
  // view stands.
  head_ = Spot{LineOfRow(screen_.Rows() - 1) + scrolledUp_, screen_.Columns()};
  update();
}

void TerminalView::Copy() const {
  const QString text = SelectedText();
  // With nothing selected the clipboard keeps what it had.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

}  // namespace ui
