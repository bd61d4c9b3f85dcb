// What the receive area holds: the bytes as received (the log that is saved), and a compact
// index over them from which the area lays out only what it shows. The index is kept as bytes
// arrive, so every append costs what the appended bytes cost, however much is already held:
// - the start of every logical line (a line ends after LF, CR or CR LF), the cell at which its
//   last character starts and the number of display rows it wraps into; rows are summed per
//   block of lines, so a row is found quickly;
// - where each wrapped row after a line's first starts (byte and cell), for the lines longer
//   than a row only;
// - checkpoints inside long lines (a byte where no character is half done, and its cell), so
//   that laying out a row of a long line starts close to it;
// - which lines hold bytes beyond ASCII: only those read differently in another encoding. A
//   change of encoding marks them stale and lays out the last line anew; a stale line is laid
//   out when first walked (shown, copied, found), so a change costs what is shown, not the log's
//   size. Until then its old row count stands in for the scroll range. The index is therefore a
//   cache that const readers may bring up to date: its fields are mutable, the bytes are not.
// Lines wrap as a text box wraps them: after a blank, before and after a wide (CJK) character,
// and inside a word only when the word is longer than a row, so hexadecimal groups ("3F ")
// never split. Blanks at a row's end hang past it rather than open a row. Wide characters at a
// row's end reach into a spare cell at the right margin. Rows are found as bytes arrive, so an
// append costs what its bytes cost; a change of width walks again the lines longer than a row.
//
// Escape sequences (ansi_escapes.h) are read as the bytes arrive, whether they are shown or
// not: where the style changes is recorded (a byte and the style from it on), so showing them
// as colours costs what the sequences cost, and text without an ESC takes the paths it always
// took. While escapes are hidden (ANSI colours on) their bytes take no cell; a line end ends
// any sequence, so lines are the same either way, and a switch marks stale the lines that hold
// an ESC, as a change of encoding marks those beyond ASCII.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

#include "ui/receive/receive_area/ansi_escapes.h"
#include "ui/receive/receive_area/byte_log.h"
#include "ui/receive/receive_area/cell_widths.h"
#include "ui/receive/receive_area/char_stream.h"
#include "ui/receive/receive_area/text_style.h"

namespace ui {

// What one byte completed: one character, or a few (a replacement and the next character).
struct Cluster {
  qint64 begin = 0;  // first byte
  qint64 end = 0;    // byte after the last
  qint64 line = 0;
  qint64 cell = 0;     // first cell within the line
  qint64 row = 0;      // display row within the line
  qint64 rowCell = 0;  // first cell within that row
  int cells = 0;
  int count = 0;
  bool lineBreak = false;
  TextStyle style;  // while escapes are hidden; the default style otherwise
  char16_t units[CharStream::kMaxOut] = {};
};

class ReceiveText {
 public:
  explicit ReceiveText(CellWidths& widths) : widths_(&widths) {}
  ReceiveText(const ReceiveText&) = delete;  // open_ points into it
  ReceiveText& operator=(const ReceiveText&) = delete;

  void Append(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    const qint64 at = log_.Size();
    log_.Append(bytes);
    // A chunk of one printable ASCII byte between characters, the common one, is taken here;
    // a longer one (a hexadecimal group, a stamp) as far as its plain ASCII goes.
    qsizetype taken = 0;
    if (stream_.Clean() && escapes_.Ground()) {
      taken = bytes.size() == 1 ? TakePlainAscii(static_cast<unsigned char>(bytes[0]), at + 1)
                                : TakePlainAsciiRun(bytes, at);
      if (taken == bytes.size()) return;
    }
    Index(bytes.sliced(taken), at + taken);
  }
  // What a clear leaves for the bytes still to come.
  enum class ClearKind {
    // Between chunks (auto-clean): the bytes of a character still incomplete stay, so that it
    // shows whole when its last byte comes, and a CR's LF still ends no second line.
    KeepUnfinished,
    // The user's clear: nothing received before it stays, not even half a character.
    Everything,
  };
  void Clear(ClearKind kind);

  const ByteLog& Bytes() const { return log_; }
  qint64 Size() const { return log_.Size(); }
  // End of the bytes that make complete characters: what can be shown.
  qint64 ShownEnd() const { return shownEnd_; }

  // How the bytes are decoded; a change lays out anew the last line now and the other lines
  // beyond ASCII when they are next walked.
  void SetEncoding(TextEncoding encoding);
  TextEncoding Encoding() const { return encoding_; }

  // Whether escape sequences are hidden and their styles shown (true), or shown as characters;
  // a change lays out anew the last line now and the other lines with an ESC when next walked.
  void SetEscapesHidden(bool hidden);
  bool EscapesHidden() const { return escapesHidden_; }
  // Where the style changes: from `byte` on, text has `style` (until the next change).
  struct StyleChange {
    qint64 byte;
    TextStyle style;
  };
  const std::vector<StyleChange>& StyleChanges() const { return styleChanges_; }
  // The style of the text from a byte on.
  TextStyle StyleAt(qint64 byte) const;
  // The style that text appended next has, and a change of it for what is appended next (bytes
  // of another source in between, which end their lines, such as a send shown among what
  // arrived). Nothing changes while a sequence is under way.
  const TextStyle& NextStyle() const { return escapes_.Style(); }
  void ContinueWithStyle(const TextStyle& style);

  // Row width in cells; a change recounts the rows of every line (once per resize).
  void SetColumns(int columns);
  int Columns() const { return columns_; }
  // Lines still to be laid out in the encoding now chosen.
  qint64 StaleLineCount() const { return staleLines_; }
  // Display lines: wrapped rows count; an empty last line does not.
  qint64 LineCount() const { return closedRows_ + (openHasChars_ ? open_.rows : 0); }
  // Display rows to scroll over: the empty last line, where the caret then stands, included.
  qint64 RowCount() const { return closedRows_ + open_.rows; }
  qint64 LogicalLineCount() const { return static_cast<qint64>(lineStart_.size()); }
  qint64 LineStart(qint64 line) const { return lineStart_[static_cast<std::size_t>(line)]; }
  qint64 LineEnd(qint64 line) const {
    return line + 1 < LogicalLineCount() ? LineStart(line + 1) : shownEnd_;
  }
  qint64 RowsOfLine(qint64 line) const;
  // The first display row of a logical line, and the logical line and its row for a display row.
  qint64 FirstRowOf(qint64 line) const;
  void LocateRow(qint64 row, qint64& line, qint64& rowInLine) const;
  qint64 LineOfByte(qint64 byte) const;
  // Whether a line holds characters beyond ASCII; every byte of one that does not starts a
  // character, in every encoding offered.
  bool LineBeyondAscii(qint64 line) const {
    return line + 1 < LogicalLineCount()
               ? (lineFlags_[static_cast<std::size_t>(line)] & kBeyondAscii) != 0
               : openBeyondAscii_;
  }
  // Where a display row of a line starts: its first byte and the cell of the line it starts at.
  struct RowStart {
    qint64 byte;
    qint64 cell;
  };
  RowStart RowStartOf(qint64 line, qint64 rowInLine) const;

  // Walks the clusters in order from a place where no character is half done.
  class Walker {
   public:
    // From the first cluster that ends after `byte`.
    Walker(const ReceiveText& text, qint64 byte);
    // The next cluster; false at the end of what is shown.
    bool Next(Cluster& out);
    // Where the walk stands: after the last cluster handed out.
    qint64 Line() const { return line_; }
    qint64 Cell() const { return cell_; }

   private:
    void StartAtCheckpoint(qint64 line, qint64 byte, qint64 cell);
    bool Step(Cluster& out);
    // Sets the row of `out` (in its line), moving on from the row of the cluster before.
    void PlaceInRow(Cluster& out);

    const ReceiveText* text_;
    CharStream stream_;
    AnsiEscapes escapes_;        // only to pass over the sequences, while they are hidden
    std::size_t nextStyle_ = 0;  // the next entry of styleChanges_
    TextStyle style_;
    qint64 byte_ = 0;
    qint64 line_ = 0;
    qint64 cell_ = 0;
    qint64 skipBeforeByte_ = -1;
    qint64 rowLine_ = -1;  // the line whose rows the fields below follow
    qint64 rowInLine_ = 0;
    qint64 rowCell_ = 0;
    std::size_t nextRow_ = 0;  // the next entry of wrapRows_
  };

  // Decoded text of [from, to), both cluster edges; for copying and tests.
  QString TextOf(qint64 from, qint64 to) const;

 private:
  static constexpr qint64 kLinesPerBlock = 256;
  static constexpr qint64 kCheckpointBytes = 1024;

  struct Checkpoint {
    qint64 byte;
    qint64 cell;
  };

  // Where the row being filled stands, for the line being wrapped.
  struct WrapState {
    std::vector<RowStart>* starts;  // where rows after the first are recorded
    qint64 rows = 1;
    qint64 rowCell = 0;     // cell at which the row starts
    qint64 breakByte = 0;   // the last place in the row where it may break
    qint64 breakCell = -1;  // its cell; -1: none since the row started
  };
  // Places a character of `cells` cells at `cell` of its line, opening rows as the rule says.
  void Wrap(WrapState& state, qint64 begin, qint64 end, qint64 cell, int cells, bool blank,
            bool wide) const;
  void NewRow(WrapState& state, qint64 byte, qint64 cell) const;
  // Decodes and indexes bytes that follow byte `at` of the log.
  void Index(QByteArrayView bytes, qint64 at);
  // A byte of an escape sequence, or ESC, that ends byte `at` of the log; true when it is taken
  // as no character (hidden).
  bool TakeEscapeByte(char byte, qint64 at);
  void TakeCluster(const char16_t* units, int count, qint64 end);
  // What TakeCluster does for a printable ASCII character that opens no row and is due no
  // checkpoint, without its call: most received bytes are that. False, with nothing changed,
  // for any other character.
  bool TakePlainAscii(char16_t unit, qint64 end) {
    if (unit < 0x20 || unit >= 0x7F) return false;
    if (unit != u' ' && openCells_ - open_.rowCell >= columns_) return false;
    if (end - lineStart_.back() >= kCheckpointBytes &&
        end - (checkpoints_.empty() ? 0 : checkpoints_.back().byte) >= kCheckpointBytes)
      return false;
    TookPlainAscii(end - 1, 1, unit == u' ' ? 0 : -1);
    return true;
  }
  // TakePlainAscii for the longest start of `bytes` (which follow byte `at`) that it would take
  // one byte at a time, in one go; returns how many bytes that is.
  qsizetype TakePlainAsciiRun(QByteArrayView bytes, qint64 at);
  // The open line after `count` printable ASCII characters that follow byte `at` and open no
  // row, the last blank among them the `lastBlank`-th (-1: none).
  void TookPlainAscii(qint64 at, qsizetype count, qsizetype lastBlank) {
    afterCr_ = false;
    if (lastBlank >= 0) {
      open_.breakByte = at + lastBlank + 1;
      open_.breakCell = openCells_ + lastBlank + 1;
    }
    openLastStart_ = openCells_ + count - 1;
    openHasChars_ = true;
    openCells_ += count;
    shownEnd_ = at + count;
  }
  // The open line's state for a line with nothing in it yet.
  void ResetOpenLine();
  void CloseLine(qint64 nextStart);
  void Recount();
  // Lays a line out anew from its start: its rows into `state`, its checkpoints (when asked
  // for) into `points`; returns the cell at which its last character starts.
  qint64 LayOut(qint64 line, WrapState& state, std::vector<Checkpoint>* points) const;
  // Lays out a stale line in the encoding now chosen, row totals kept true; nothing for others.
  void Freshen(qint64 line) const;
  // The layout part of it: rows, checkpoints and last start replaced; returns the line's rows.
  qint64 LayOutStale(qint64 line) const;
  // The last line, laid out again from its start in the encoding now chosen.
  void ReopenLastLine();
  // The last checkpoint of `line` at or before the byte.
  Checkpoint CheckpointByByte(qint64 line, qint64 byte) const;

  void ResetIndex();

  CellWidths* widths_;
  ByteLog log_;
  TextEncoding encoding_ = TextEncoding::System;
  CharStream stream_;
  AnsiEscapes escapes_;  // at the log's end
  bool escapesHidden_ = true;
  std::vector<StyleChange> styleChanges_;  // in byte order, each a change from the one before
  qint64 shownEnd_ = 0;
  int columns_ = 80;

  enum LineFlag : std::uint8_t { kBeyondAscii = 1, kStale = 2, kHasEscape = 4 };
  // Marks stale the lines with any of `flags` that are not yet; lays out the last line anew.
  void MarkStale(std::uint8_t flags);

  std::vector<qint64> lineStart_{0};  // every line, the open (last) one included
  // Closed lines: cell where the last character starts, display rows, LineFlag bits.
  mutable std::vector<std::uint32_t> lineLastStart_;
  mutable std::vector<std::uint32_t> lineRows_;
  mutable std::vector<std::uint8_t> lineFlags_;
  mutable std::vector<RowStart> wrapRows_;       // rows after each line's first, in byte order
  mutable std::vector<qint64> blockFirstRow_;    // closed lines: first row of each block of lines
  mutable std::vector<Checkpoint> checkpoints_;  // in byte order
  mutable qint64 closedRows_ = 0;
  mutable qint64 staleLines_ = 0;
  qint64 openCells_ = 0;
  qint64 openLastStart_ = 0;
  WrapState open_{&wrapRows_};
  bool openBeyondAscii_ = false;
  bool openHasEscape_ = false;
  bool openHasChars_ = false;
  bool afterCr_ = false;  // an LF right after a CR ends no second line
};

}  // namespace ui
