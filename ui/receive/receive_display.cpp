// Threads: see receive_display.h.
#include "ui/receive/receive_display.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ui/receive/receive_area/hex_text_display.h"

namespace ui {
namespace {

// Text mode leaves out zero bytes, and only those: the bytes after one in the same chunk show,
// as they do when every byte comes in a chunk of its own.
template <typename Take>
void ForEachRunWithoutZeros(QByteArrayView chunk, Take take) {
  if (chunk.size() == 1) {  // a byte per chunk is the common case: no search for it
    if (chunk[0] != '\0') take(chunk);
    return;
  }
  const char* at = chunk.data();
  const char* const end = at + chunk.size();
  while (at < end) {
    const void* zero = std::memchr(at, 0, static_cast<std::size_t>(end - at));
    const char* stop = zero ? static_cast<const char*>(zero) : end;
    if (stop > at) take(QByteArrayView(at, stop - at));
    at = stop + 1;
  }
}

bool EndsLine(const std::string& text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

const QByteArrayView kLineEnd = "\r\n";

}  // namespace

void ReceiveDisplay::SetTimestamps(bool On) {
  timestamps_ = On;
  Recheck();
  // A stamp goes before the next byte, wherever the area stands.
  stampAtLineStart_ = true;
  lastChunkTime_ = -1;
}

void ReceiveDisplay::SetPacketGap(int Ms) {
  packetGapMs_ = std::max(1, Ms);
}

void ReceiveDisplay::Cleared() {
  stampAtLineStart_ = true;
  stampAfterCr_ = false;
  lastChunkTime_ = -1;
}

void ReceiveDisplay::TakeReceived(QByteArrayView Chunk, qint64 ReadTime) {
  if (AutoCleanDue()) {
    const bool cutsALine = !area_.EndsLine();
    area_.Clear(ReceiveText::ClearKind::KeepUnfinished);
    if (cutsALine && timestamps_) RestampCutLine(ReadTime);
  }
  if (!shown_ && shownCopy_ == nullptr) return;
  if (timestamps_) {
    TakeStamped(Chunk, ReadTime);
  } else if (hex_) {
    std::array<char, 3> one;
    QByteArrayView groups;
    if (Chunk.size() == 1) {  // a byte per chunk is the common case: no string for it
      one = HexGroupOf(Chunk[0]);
      groups = QByteArrayView(one.data(), one.size());
    } else {
      hexGroups_.clear();
      AppendHexGroups(Chunk, hexGroups_);
      groups = QByteArrayView(hexGroups_.data(), static_cast<qsizetype>(hexGroups_.size()));
    }
    Show(groups);
  } else {
    ForEachRunWithoutZeros(Chunk, [this](QByteArrayView run) { Show(run); });
  }
  if (shown_) area_.MoveCaretToEnd();
}

bool ReceiveDisplay::StartsPacket(qint64 ReadTime) const {
  return lastChunkTime_ < 0 || ReadTime - lastChunkTime_ > packetGapMs_;
}

void ReceiveDisplay::RestampCutLine(qint64 ReadTime) {
  // A chunk that starts a line (or a packet) of its own brings its stamp anyway.
  if (!shown_ || areaLineStamp_ < 0) return;
  if (hex_ ? StartsPacket(ReadTime) : stampAtLineStart_) return;
  // The stamp goes before the first bytes of a character that the clean kept, so that the
  // character still shows whole when its last byte comes.
  const ByteLog& kept = area_.Log();
  const QByteArray unfinished = kept.Copy(0, kept.Size());
  area_.Clear(ReceiveText::ClearKind::Everything);
  stamped_.clear();
  stamps_.AppendAgain(areaLineStamp_, areaLineGap_, stamped_);
  area_.AppendBytes(stamped_);
  area_.AppendBytes(unfinished);
}

void ReceiveDisplay::TakeStamped(QByteArrayView Chunk, qint64 ReadTime) {
  stamped_.clear();
  if (hex_) {
    const bool newPacket = StartsPacket(ReadTime);
    lastChunkTime_ = ReadTime;
    if (newPacket) stamps_.AppendTo(ReadTime, stamped_);
    AppendHexGroups(Chunk, stamped_);
    // A new packet's line ends the one before it, in each place that holds one.
    if (shown_) {
      if (newPacket && !area_.EndsLine()) area_.AppendBytes(kLineEnd);
      area_.AppendBytes(stamped_);
      if (newPacket) {
        areaLineStamp_ = ReadTime;
        areaLineGap_ = stamps_.LastGap();
      }
    }
    if (shownCopy_) {
      if (newPacket && !shownCopy_->EndsLine()) shownCopy_->TakeShown(kLineEnd);
      shownCopy_->TakeShown(stamped_);
    }
    return;
  }
  // A line ends after LF, CR or CR LF; the LF of a CR LF starts nothing.
  bool stamped = false;
  for (const char byte : Chunk) {
    if (byte == '\0') continue;  // as without stamps, text mode leaves zero bytes out
    if (!(byte == '\n' && stampAfterCr_) && stampAtLineStart_) {
      stamps_.AppendTo(ReadTime, stamped_);
      stampAtLineStart_ = false;
      stamped = true;
    }
    stamped_ += byte;
    stampAfterCr_ = byte == '\r';
    if (byte == '\r' || byte == '\n') stampAtLineStart_ = true;
  }
  if (shown_ && stamped) {  // a chunk's stamps all read its one time
    areaLineStamp_ = ReadTime;
    areaLineGap_ = stamps_.LastGap();
  }
  Show(stamped_);
}

void ReceiveDisplay::ShowInCopy(QByteArrayView Shown) {
  // Hexadecimal groups hold no ESC: only text can bring a sequence.
  if (!ansiColours_) {
    shownCopy_->TakeShown(Shown);
    return;
  }
  copyText_.clear();
  AppendText(Shown.data(), static_cast<std::size_t>(Shown.size()), copyEscapes_, copyText_);
  if (!copyText_.empty()) shownCopy_->TakeShown(copyText_);
}

void ReceiveDisplay::TakeSent(QByteArrayView Bytes, qint64 SendTime) {
  if (!showSent_ || (!shown_ && shownCopy_ == nullptr) || Bytes.empty()) return;
  std::string line;
  if (timestamps_) stamps_.AppendTo(SendTime, line);
  if (hex_) {
    AppendHexGroups(Bytes, line);
  } else {
    for (const char byte : Bytes)
      if (byte != '\0') line += byte;  // as received text shows
  }
  if (!EndsLine(line)) line += "\r\n";
  // The send starts a line of its own, in the area and in the copy alike.
  if (shown_) {
    if (!area_.EndsLine()) area_.AppendSentBytes(kLineEnd);
    area_.AppendSentBytes(line);
    area_.MoveCaretToEnd();
  }
  if (shownCopy_) {
    if (!shownCopy_->EndsLine()) shownCopy_->TakeShown(kLineEnd);
    ShowInCopy(line);
  }
  // What arrives next starts a line, with its own stamp.
  Cleared();
}

void ReceiveDisplay::ShowNote(QByteArrayView Line, qint64 Time) {
  if (!shown_ && shownCopy_ == nullptr) return;
  std::string line;
  if (timestamps_) stamps_.AppendTo(Time, line);
  line.append(Line.data(), std::size_t(Line.size()));
  if (!EndsLine(line)) line += "\r\n";
  if (shown_) {
    if (!area_.EndsLine()) area_.AppendNoteBytes(kLineEnd);
    area_.AppendNoteBytes(line);
    area_.MoveCaretToEnd();
  }
  if (shownCopy_) {
    if (!shownCopy_->EndsLine()) shownCopy_->TakeShown(kLineEnd);
    shownCopy_->TakeShown(line);
  }
  Cleared();
}

}  // namespace ui
