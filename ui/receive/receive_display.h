// The receive area's feed: what the stored window shows of each received chunk (text without
// its zero bytes, or hexadecimal groups), the timestamps before its lines or packets, the sends
// shown among them, and auto-clean. It is the first consumer of the received chunks, and sees
// every send the port took. What it shows can go to one more place as well, shown or not (a
// capture of what the area shows). With ANSI colours on, that copy is the text without its escape
// sequences (the area hides them as it shows the text).
//
// The switches are kept here from their controls' toggled signals: asking the widgets would cost
// calls into Qt for every byte of a flood.
//
// Threads: main thread only.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <array>
#include <string>

#include "ui/kit/traffic.h"
#include "ui/receive/receive_area/ansi_escapes.h"
#include "ui/receive/receive_area/hex_text_display.h"
#include "ui/receive/receive_area/receive_log_view.h"
#include "ui/receive/stamp_text.h"

namespace ui {

// Takes what the area shows, as the area gets it.
class ShownBytesConsumer {
 public:
  virtual void TakeShown(QByteArrayView Shown) = 0;
  virtual bool EndsLine() const = 0;  // whether the last byte taken ends a line

 protected:
  ~ShownBytesConsumer() = default;
};

class ReceiveDisplay final : public ReceivedBytesConsumer, public SentBytesConsumer {
 public:
  // Auto-clean clears the area once it holds more display lines than this.
  static constexpr qint64 kAutoCleanLines = 50;
  static constexpr int kDefaultPacketGapMs = 20;

  // `Shown` is the window's own switch (停止显示 / 继续显示), read as each chunk comes.
  ReceiveDisplay(TReceiveLogView& Area, const bool& Shown) : area_(Area), shown_(Shown) {}

  void SetHex(bool On) {
    hex_ = On;
    Recheck();
  }
  bool Hex() const { return hex_; }
  // Whether received chunks reach the area now (the window's switch).
  bool Showing() const { return shown_; }
  void SetAutoClean(bool On) { autoClean_ = On; }
  void SetTimestamps(bool On);
  bool Timestamps() const { return timestamps_; }
  // Each stamp also says how long after the line before it came ("+0.013").
  void SetStampGap(bool On) { stamps_.SetGap(On); }
  // Chunks more than this apart start a new stamped line in hexadecimal mode.
  void SetPacketGap(int Ms);
  int PacketGap() const { return packetGapMs_; }
  void SetShowSent(bool On) { showSent_ = On; }
  // Whether the shown copy leaves escape sequences out.
  void SetAnsiColours(bool On) { ansiColours_ = On; }
  // Where a copy of what is shown goes (nothing: nowhere); it takes it while the area is
  // stopped too.
  void SetShownCopy(ShownBytesConsumer* Copy) {
    shownCopy_ = Copy;
    Recheck();
  }

  // Whether a chunk shown as text goes to the area alone, with no stamp: then the window hands
  // a one-byte chunk of a flood to the area itself, inline (with ShowReceived and no clean due).
  bool PlainText() const { return plainText_; }
  // The same for the next one-byte chunk, with the window's switch and auto-clean looked at.
  bool TakesPlainByte() const { return shown_ && plainText_ && !AutoCleanDue(); }
  // Not while the user holds the area (a match shown, a selection, scrolled up): the clean
  // would take away what the user reads.
  bool AutoCleanDue() const {
    return autoClean_ && area_.LineCount() > kAutoCleanLines && !area_.Holding();
  }

  void TakeReceived(QByteArrayView Chunk, qint64 ReadTime) override;
  // The same, for a chunk that only the feed takes (the window's path when nothing else is
  // registered): a byte shown as a hexadecimal group with nothing else to do, the common chunk
  // of a flood shown so, is taken here, inline.
  void TakeAlone(QByteArrayView Chunk, qint64 ReadTime) {
    if (Chunk.size() == 1 && plainHex_ && shown_ && !AutoCleanDue()) {
      const std::array<char, 3> group = HexGroupOf(Chunk[0]);
      area_.AppendBytes(QByteArrayView(group.data(), group.size()));
      area_.MoveCaretToEnd();
      return;
    }
    TakeReceived(Chunk, ReadTime);
  }
  void TakeSent(QByteArrayView Bytes, qint64 SendTime) override;
  // A line of the program's own (a script's log), shown on a line of its own in its own colour,
  // stamped at Time as the received lines are; it goes to the shown copy too, never to what
  // takes the received bytes.
  void ShowNote(QByteArrayView Line, qint64 Time);
  // The area was cleared: what comes next starts a stamped line of its own.
  void Cleared();

 private:
  void Recheck() {
    plainText_ = !timestamps_ && !hex_ && shownCopy_ == nullptr;
    plainHex_ = !timestamps_ && hex_ && shownCopy_ == nullptr;
  }
  void TakeStamped(QByteArrayView Chunk, qint64 ReadTime);
  bool StartsPacket(qint64 ReadTime) const;
  // After auto-clean cut a line in two: its rest at the top of the area gets its stamp again.
  void RestampCutLine(qint64 ReadTime);
  void Show(QByteArrayView Shown) {
    if (shown_) area_.AppendBytes(Shown);
    if (shownCopy_) ShowInCopy(Shown);
  }
  void ShowInCopy(QByteArrayView Shown);

  TReceiveLogView& area_;
  ShownBytesConsumer* shownCopy_ = nullptr;
  const bool& shown_;
  bool hex_ = false;
  bool autoClean_ = false;
  bool timestamps_ = false;
  bool showSent_ = false;
  bool ansiColours_ = false;
  bool plainText_ = true;  // see Recheck
  bool plainHex_ = false;
  int packetGapMs_ = kDefaultPacketGapMs;
  bool stampAtLineStart_ = true;  // the next byte shown starts a line
  bool stampAfterCr_ = false;     // an LF next completes a CR LF
  qint64 lastChunkTime_ = -1;     // the read time of the last hexadecimal chunk shown
  qint64 areaLineStamp_ = -1;     // the time stamped last in the area: its last line's stamp
  qint64 areaLineGap_ = 0;        // and that stamp's gap
  std::string hexGroups_;         // the hexadecimal text of the chunk being shown, reused
  std::string stamped_;           // the chunk being shown with its stamps, reused
  std::string copyText_;          // the chunk for the shown copy without its escapes, reused
  AnsiEscapes copyEscapes_;       // the copy's sequence under way
  StampText stamps_;
};

}  // namespace ui
