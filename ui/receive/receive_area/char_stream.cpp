#include "ui/receive/receive_area/char_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/code_page.h"

namespace ui {

namespace {

// A byte order mark in the middle of the data is a character like any other; without this flag
// the decoder would swallow one at its start.
constexpr auto kFlags = QStringConverter::Flag::ConvertInitialBom;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

CharStream::CharStream(TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {  // every build's Qt has it
    utf8_ = true;
    return;
  }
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
  UseSystemEncoding();
}

void CharStream::UseSystemEncoding() {
  // A UTF-8 system (every Linux, as Qt reads it) takes the decoder of our own; the others take
  // Qt's converter of their code page.
  if (platform::SystemCodePage() == platform::kCodePageUtf8) {
    utf8_ = true;
    return;
  }
  decoder_ = Decoder(QStringDecoder(QStringConverter::System, kFlags));
}

CharStream CharStream::ThroughCodePage(TextEncoding encoding) {
  CharStream stream{NoDecoderYet{}};
  platform::CodePageDecoder system(TextEncodingCodePage(encoding));
  if (system.Valid()) {
    stream.codePage_.emplace(std::move(system));
  } else {
    stream.UseSystemEncoding();
  }
  return stream;
}

int CharStream::FeedDecoder(char byte, char16_t* out) {
  if (utf8_) return FeedUtf8(byte, out);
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

// The held bytes decoded from the start, as Qt's UTF-8 converter does: a byte that cannot begin a
// character, or a character cut short, overlong, a surrogate or beyond U+10FFFF gives U+FFFD for
// its first byte alone and decoding goes on at the next byte; a character whose bytes so far are
// right stays held.
int CharStream::FeedUtf8(char byte, char16_t* out) {
  held_[heldCount_++] = byte;  // at most the three bytes of an unfinished character were held
  int count = 0;
  int at = 0;
  while (at < heldCount_) {
    const auto lead = static_cast<unsigned char>(held_[at]);
    int length = 0;
    char32_t least = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      out[count++] = lead;
      ++at;
      continue;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      length = 2, least = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3, least = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      length = 4, least = 0x10000, code = lead & 0x07;
    }
    const int available = std::min(heldCount_ - at, length);
    bool broken = length == 0;
    for (int i = 1; i < available && !broken; ++i) {
      const auto next = static_cast<unsigned char>(held_[at + i]);
      broken = !IsContinuation(next);
      code = (code << 6) | (next & 0x3F);
    }
    if (!broken && available < length) break;  // unfinished: waits for its next byte
    if (broken || code < least || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) {
      out[count++] = 0xFFFD;
      ++at;
      continue;
    }
    if (code < 0x10000) {
      out[count++] = static_cast<char16_t>(code);
    } else {
      out[count++] = QChar::highSurrogate(code);
      out[count++] = QChar::lowSurrogate(code);
    }
    at += length;
  }
  heldCount_ -= at;
  std::memmove(held_, held_ + at, static_cast<std::size_t>(heldCount_));
  partial_ = heldCount_ > 0;
  return count;
}

}  // namespace ui
