#include "ui/receive_area/char_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ui {

namespace {

// A byte order mark in the middle of the data is a character like any other; without this flag
// the decoder would swallow one at its start.
constexpr auto kFlags = QStringConverter::Flag::ConvertInitialBom;

// Qt reads the system's encoding as UTF-8 everywhere but Windows, yet its converter of that name
// builds a string for every call and copies it out: one allocation per non-ASCII byte received.
// Its UTF-8 converter is the same decoding, written straight into the caller's buffer.
#ifdef _WIN32
constexpr auto kSystemEncoding = QStringConverter::System;
#else
constexpr auto kSystemEncoding = QStringConverter::Utf8;
#endif

}  // namespace

CharStream::CharStream(TextEncoding encoding) {
  // One converter opened, not a second one only to ask whether it exists (streams are made for
  // every frame).
  if (encoding != TextEncoding::System) {
    QStringDecoder named(TextEncodingName(encoding), kFlags);
    if (named.isValid()) {
      decoder_ = Decoder(std::move(named));
      return;
    }
    platform::CodePageDecoder system(TextEncodingCodePage(encoding));
    if (system.Valid()) {
      codePage_.emplace(std::move(system));
      return;
    }
  }
  decoder_ = Decoder(QStringDecoder(kSystemEncoding, kFlags));
}

CharStream CharStream::ThroughCodePage(TextEncoding encoding) {
  CharStream stream{NoDecoderYet{}};
  platform::CodePageDecoder system(TextEncodingCodePage(encoding));
  if (system.Valid()) {
    stream.codePage_.emplace(std::move(system));
  } else {
    stream.decoder_ = Decoder(QStringDecoder(kSystemEncoding, kFlags));
  }
  return stream;
}

int CharStream::FeedDecoder(char byte, char16_t* out) {
  if (codePage_) {
    const int count = codePage_->Feed(byte, out);
    partial_ = !codePage_->Clean();
    return count;
  }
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
