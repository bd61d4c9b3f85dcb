#include "ui/receive_area/char_stream.h"

#include <algorithm>
#include <cstring>

namespace ui {

// A byte order mark in the middle of the data is a character like any other; without this flag
// the decoder would swallow one at its start.
CharStream::Decoder::Decoder(TextEncoding encoding)
    : QStringDecoder(
          encoding == TextEncoding::System || !TextEncodingAvailable(encoding)
              ? QStringDecoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom)
              : QStringDecoder(TextEncodingName(encoding),
                               QStringConverter::Flag::ConvertInitialBom)) {}

CharStream::CharStream(TextEncoding encoding) : decoder_(encoding) {}

int CharStream::FeedDecoder(char byte, char16_t* out) {
  if (heldCount_ == kMaxHeld) heldCount_ = 0;  // no code page has characters this long
  held_[heldCount_++] = byte;
  decoder_.resetState();
  QChar units[kMaxOut * 4];
  const QChar* end = decoder_.appendToBuffer(units, QByteArrayView(held_, heldCount_));
  const int count = std::min(static_cast<int>(end - units), kMaxOut);
  for (int i = 0; i < count; ++i)
    out[i] = units[i].unicode();
  // Nothing out: every held byte waits for the rest of its character, whoever decodes.
  const int stillHeld =
      count == 0 ? heldCount_
                 : static_cast<int>(std::clamp<qsizetype>(decoder_.HeldBytes(), 0, heldCount_));
  std::memmove(held_, held_ + heldCount_ - stillHeld, static_cast<std::size_t>(stillHeld));
  heldCount_ = stillHeld;
  partial_ = stillHeld > 0;
  return count;
}

}  // namespace ui
