#include "ui/receive_area/char_stream.h"

#include <algorithm>
#include <cstring>

namespace ui {

// A byte order mark in the middle of the data is a character like any other; without this flag
// the decoder would swallow one at its start.
namespace {

// The named converter, or the system's where this build has none of that name: one converter
// opened, not a second one only to ask whether it exists (streams are made for every frame).
QStringDecoder MakeDecoder(TextEncoding encoding) {
  constexpr auto kFlags = QStringConverter::Flag::ConvertInitialBom;
  if (encoding != TextEncoding::System) {
    QStringDecoder named(TextEncodingName(encoding), kFlags);
    if (named.isValid()) return named;
  }
  return QStringDecoder(QStringConverter::System, kFlags);
}

}  // namespace

CharStream::Decoder::Decoder(TextEncoding encoding) : QStringDecoder(MakeDecoder(encoding)) {}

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
