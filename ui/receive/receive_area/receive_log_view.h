// The receive area: a read-only text view over the received bytes that lays out and paints only
// the rows on screen. Rows have one height and text sits on a grid of cells (ReceiveText), so
// the view works the same with a few lines or with hours of data in one unbroken hexadecimal
// line. The mouse and the keyboard select, Ctrl+C (and Ctrl+Shift+C, as in a terminal) and the
// context menu copy, long lines wrap at the view's width as a text box wraps them (between
// words, hexadecimal groups kept whole). With ANSI colours on, the escape sequences in the text
// take no cells and the text shows in the colours and attributes they set (ansi_palette.h);
// the bytes, saved and found, stay as received, and a copy is the text without them.
//
// Appending only records the bytes and asks for a frame: the scroll bar and the picture catch up
// at most once per frame (kFrameMs after a quiet spell, kFlowFrameMs while data keeps coming), so
// a burst of one-byte chunks costs no drawing per byte and a steady stream 25 frames a second.
//
// Threads: main thread only, like every widget.
#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QClipboard>
#include <QColor>
#include <QElapsedTimer>
#include <QMenu>
#include <QString>
#include <QTimer>
#include <utility>
#include <vector>

#include "ui/receive/receive_area/ansi_palette.h"
#include "ui/receive/receive_area/cell_widths.h"
#include "ui/receive/receive_area/receive_text.h"
#include "ui/receive/receive_area/styled_faces.h"

namespace ui {

class TReceiveLogView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr int kFrameMs = 16;
  static constexpr int kFlowFrameMs = 40;
  // A frame asked for within this long of the last one is data still flowing.
  static constexpr int kFlowingWithinMs = 100;
  // How much sooner than its timer ShowFrameIfDue may show a frame while data flows.
  static constexpr int kFrameEarlyMs = 5;
  // While rows keep coming, the scroll bar is drawn this often (its range and value stay exact);
  // the Fusion style's bar costs more to draw than the rows, and its fills wake Qt's pool threads.
  static constexpr int kScrollBarRedrawMs = 500;

  explicit TReceiveLogView(QWidget* parent = nullptr);

  // Only received bytes change it; the user reads, selects and copies.
  bool isReadOnly() const { return true; }

  // Inline: called for every received chunk.
  void AppendBytes(QByteArrayView bytes) {
    if (changedFrom_ < 0) changedFrom_ = text_.ShownEnd();
    text_.Append(bytes);
    RequestFrame();
  }
  // Shows the frame that data flowing in has asked for, if one is (nearly) due: called once
  // what arrived since the last look has been appended, so that the frame goes out in the same
  // wake-up of the loop instead of one of its own.
  void ShowFrameIfDue();
  // How the bytes are decoded; what the area holds shows anew in the new encoding.
  void SetEncoding(TextEncoding encoding);
  TextEncoding Encoding() const { return text_.Encoding(); }
  // ANSI colours: escape sequences hidden and their styles shown (on), or the sequences shown
  // as characters (off); what the area holds shows anew.
  void SetAnsiColours(bool on);
  bool AnsiColours() const { return text_.EscapesHidden(); }
  // Lines not yet laid out in the encoding last chosen: they are when first shown.
  qint64 StaleLineCount() const { return text_.StaleLineCount(); }
  // Bytes that were sent, not received, shown among the received ones in a colour of their own.
  void AppendSentBytes(QByteArrayView bytes);
  // The log's ranges [first, second) that hold sent bytes, in order.
  const std::vector<std::pair<qint64, qint64>>& SentRanges() const { return sent_; }
  // Draws the log's line Line (from 0, as LogicalLineCount counts them) on a background of
  // Colour, the whole row wide (an answer rule's highlight); a line marked again takes the new
  // colour. Called only when a rule matches, so it may look up and repaint.
  void HighlightLine(qint64 line, QColor colour);
  // The log's lines, the last (open) one included: what HighlightLine numbers.
  qint64 LogicalLineCount() const { return text_.LogicalLineCount(); }
  // The highlighted lines' first bytes and their colours, in order.
  const std::vector<std::pair<qint64, QRgb>>& Highlights() const { return highlights_; }
  // A note of the program's own (a script's log line), shown among the received bytes in a
  // colour of its own; NoteRanges are its ranges as SentRanges are the sent ones'.
  void AppendNoteBytes(QByteArrayView bytes);
  const std::vector<std::pair<qint64, qint64>>& NoteRanges() const { return notes_; }
  // Whether the log's last byte ends a line (true while it is empty).
  bool EndsLine() const;
  void Clear(ReceiveText::ClearKind kind);
  // While the view follows the end, the selection collapses at the end, which is brought into
  // view (at the next frame). While the user holds the view (Holding) it stays as it is and
  // tells, once, that data came in below. Called for every received chunk, so it is inline and
  // decides on a flag.
  void MoveCaretToEnd() {
    if (holding_) {
      if (!dataBelow_) TellDataBelow();
      return;
    }
    if (anchor_ != caret_) repaintAll_ = true;  // the selection's highlight goes
    anchor_ = caret_ = text_.ShownEnd();
    followEnd_ = true;
    RequestFrame();
  }
  // Whether the user holds the view where it is rather than following the end: a match that was
  // found is shown, a selection is being made or is kept, or the view was scrolled away from the
  // end. Set and cleared as the user acts, never worked out per chunk.
  bool Holding() const { return holding_; }
  // Whether data came in below while the view was held (DataBelowChanged tells each change).
  bool DataBelow() const { return dataBelow_; }
  // Follows the end again (End, Ctrl+End, scrolling to the bottom): the selection collapses at
  // the end, which is shown.
  void FollowEnd();
  // Scrolls to the end now.
  void ScrollToEnd();

  // Display lines: wrapped rows count; an empty last line does not.
  qint64 LineCount() const { return text_.LineCount(); }
  qint64 RowCount() const { return text_.RowCount(); }
  int Columns() const { return text_.Columns(); }
  // The bytes held, as received (what is saved), and their decoded text.
  const ByteLog& Log() const { return text_.Bytes(); }
  // The bytes with their lines and characters as the area lays them out.
  const ReceiveText& Content() const { return text_; }
  QByteArray Bytes() const { return text_.Bytes().Copy(0, text_.Size()); }
  QString Text() const { return text_.TextOf(0, text_.ShownEnd()); }

  // Selection, as byte offsets of the log at character edges.
  qint64 SelStart() const { return std::min(anchor_, caret_); }
  qint64 SelEnd() const { return std::max(anchor_, caret_); }
  void Select(qint64 from, qint64 to);
  void SelectAll();
  // Selects [from, to) and scrolls it into view (a match that was found).
  void ShowSelection(qint64 from, qint64 to);
  QString SelectedText() const { return text_.TextOf(SelStart(), SelEnd()); }
  // Puts the selection on the clipboard. A selection of more than kEagerCopyBytes goes as its
  // bytes, decoded only when pasted, so that copying hours of data does not stall the window.
  void Copy() const;
  static constexpr qint64 kEagerCopyBytes = 1 << 20;

  // The end of the complete characters: what can be shown (a character's first bytes wait).
  qint64 ShownEnd() const { return text_.ShownEnd(); }
  // The byte after the last character painted so far: the end once the last byte is on screen.
  qint64 PaintedEnd() const { return paintedEnd_; }
  // The byte at a point of the viewport (a character edge).
  qint64 PositionAt(const QPoint& point) const;
  // Where a byte's character sits: its display row and the cell within that row.
  void RowCellOf(qint64 byte, qint64& row, qint64& cell) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 signals:
  // A frame was just asked of the display: what else is shown in this pass of the event loop
  // goes out in the same paint and flush as the area's new rows.
  void FrameShown();
  // Data came in below the held view (true), or the view follows the end again (false).
  void DataBelowChanged(bool below);

 private:
  static constexpr int kMargin = 2;

  void PutSelection(QClipboard::Mode mode) const;
  // Paints the rows that meet one rectangle of the viewport; returns the byte after the last
  // character painted (0 when none was).
  qint64 PaintRows(QPainter& painter, const QRect& area);
  void RequestFrame() {
    scrollBarStale_ = true;
    if (!framePending_) StartFrameTimer();
  }
  void StartFrameTimer();
  void ShowFrame();
  void SyncScrollBar();
  int VisibleRows() const;
  int ColumnsForWidth() const;
  qint64 ByteAtRowCell(qint64 row, double cell) const;
  qint64 NextEdge(qint64 byte) const;
  qint64 PreviousEdge(qint64 byte) const;
  void MoveCaret(qint64 to, bool extend);
  void EnsureVisible(qint64 byte);
  // EnsureVisible for what the user did: a view it scrolls away from the end is held there.
  void EnsureVisibleForUser(qint64 byte);
  // The hold after the user's act, from its reasons below.
  void UpdateHold();
  // After a change of encoding or of hidden escapes: where characters begin has moved.
  void CharacterEdgesMoved();
  void TellDataBelow();
  // The user scrolled the bar (wheel, arrows, page, drag) to `position`.
  void UserScrolled(int position);

  CellWidths widths_;
  ReceiveText text_;
  // Printable ASCII drawn straight onto the grid without shaping text, and the other characters
  // each laid out once, in each face that styles ask for.
  StyledFaces faces_;
  AnsiPalette ansiPalette_;
  std::vector<std::pair<qint64, qint64>> sent_;      // see SentRanges
  std::vector<std::pair<qint64, qint64>> notes_;     // see NoteRanges
  std::vector<std::pair<qint64, QRgb>> highlights_;  // see Highlights
  qint64 anchor_ = 0;
  qint64 caret_ = 0;
  qint64 paintedEnd_ = 0;
  bool followEnd_ = false;
  // The view is held (see Holding): its reasons, and whether data came in below meanwhile.
  bool holding_ = false;
  bool selecting_ = false;      // the mouse button is down in the view
  bool selectionHeld_ = false;  // a selection (a match found, the user's) is shown
  bool scrolledAway_ = false;   // the user's act left the view away from the end
  bool dataBelow_ = false;
  bool repaintAll_ = false;
  bool framePending_ = false;  // frame_ runs (a flag is cheaper to ask than the timer)
  qint64 changedFrom_ = -1;    // first byte appended since the last frame; -1: none
  bool scrollBarStale_ = false;
  QTimer frame_;
  QElapsedTimer sinceFrame_;  // since the last frame was shown
  QTimer scrollBarRedraw_;
};

}  // namespace ui
