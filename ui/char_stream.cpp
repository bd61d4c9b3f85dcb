#include "ui/char_stream.h"

#include <algorithm>

namespace ui {

// A byte order mark in the middle of the data is a character like any other; without this flag
// the decoder would swallow one at its start.
CharStream::CharStream()
    : decoder_(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom) {}

int CharStream::FeedDecoder(char byte, char16_t* out) {
  QChar units[kMaxOut * 2];
  const QChar* end = decoder_.appendToBuffer(units, QByteArrayView(&byte, 1));
  const int count = std::min(static_cast<int>(end - units), kMaxOut);
  for (int i = 0; i < count; ++i)
    out[i] = units[i].unicode();
  partial_ = decoder_.HoldsBytes();
  return count;
}

}  // namespace ui
