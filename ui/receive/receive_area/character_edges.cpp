#include "ui/receive/receive_area/character_edges.h"

#include <algorithm>

namespace ui {

bool CharacterEdges::At(qint64 byte) {
  const ReceiveText& text = *text_;
  if (byte < 0 || byte > text.ShownEnd()) return false;
  if (byte == text.ShownEnd()) return true;
  const qint64 line = text.LineOfByte(byte);
  if (!text.LineBeyondAscii(line)) return true;
  if (byte < from_ || byte >= to_) {
    // The clusters of the stretch, from the one that holds its first byte on; they follow one
    // another without a gap, so each one's start is the end of the one before.
    const qint64 from = std::max(text.LineStart(line), byte - kStretchBytes);
    const qint64 to = std::min(text.LineEnd(line), byte + kStretchBytes);
    starts_.clear();
    ReceiveText::Walker walker(text, from);
    Cluster cluster;
    from_ = -1;
    to_ = from;
    while (to_ <= byte || to_ < to) {
      if (!walker.Next(cluster)) break;
      if (from_ < 0) from_ = cluster.begin;
      starts_.push_back(cluster.begin);
      to_ = cluster.end;
    }
    if (from_ < 0) from_ = to_;
  }
  return std::binary_search(starts_.begin(), starts_.end(), byte);
}

}  // namespace ui
