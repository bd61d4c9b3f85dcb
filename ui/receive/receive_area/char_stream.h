// Bytes in the chosen encoding (the system's code page unless told otherwise) turned into
// characters one byte at a time, keeping the state between bytes: a character whose bytes arrive
// apart comes out whole when its last byte comes. Bytes that do not decode come out as the
// replacement character. UTF-8 (the system's encoding outside Windows) is decoded here, byte for
// byte as Qt's converter decodes it; other encodings by Qt's converter of the encoding's name
// where this build's Qt has one, elsewhere (Windows: no ICU) by the system's converter of its
// code page.
#pragma once

#include <QStringDecoder>
#include <optional>
#include <utility>

#include "platform/code_page_text.h"
#include "ui/kit/conversions/text_encoding.h"

namespace ui {

class CharStream {
 public:
  static constexpr int kMaxOut = 8;  // UTF-16 units one byte can complete

  explicit CharStream(TextEncoding encoding = TextEncoding::System);
  // Decodes with the system's converter of the encoding's code page even where Qt has one of the
  // name: the way a build without Qt's converter goes, taken on purpose (tests).
  static CharStream ThroughCodePage(TextEncoding encoding);

  // Feeds one byte; writes the units it completes to `out` and returns their number (often 0
  // in the middle of a character).
  int Feed(char byte, char16_t* out) {
    const auto value = static_cast<unsigned char>(byte);
    // Every code page the system may use keeps ASCII as it is; between characters an ASCII byte
    // is its own character, so the decoder is only asked about the others.
    if (!partial_ && value < 0x80) {
      out[0] = value;
      return 1;
    }
    return FeedDecoder(byte, out);
  }
  // True between characters: no byte of an unfinished one is held.
  bool Clean() const { return !partial_; }

 private:
  static constexpr int kMaxHeld = 8;
  static_assert(kMaxOut >= platform::CodePageDecoder::kMaxOut);

  class Decoder : public QStringDecoder {
   public:
    Decoder() = default;
    explicit Decoder(QStringDecoder&& decoder) : QStringDecoder(std::move(decoder)) {}
    // Qt's own converters (UTF-8, Latin-1) count the bytes of an unfinished character here;
    // the system library's (ICU) keep them inside and tell nothing.
    qsizetype HeldBytes() const { return state.remainingChars; }
  };
  struct NoDecoderYet {};
  explicit CharStream(NoDecoderYet) {}
  void UseSystemEncoding();
  int FeedDecoder(char byte, char16_t* out);
  int FeedUtf8(char byte, char16_t* out);

  // The bytes of the character under way. They are decoded again, together with each new byte,
  // by the decoder reset to its start, in one call: the system's decoder, fed across calls, drops
  // the byte that cuts an unfinished character short (a "C" or a line end after a lone lead byte).
  // Made once: opening a converter of the system library (ICU) costs microseconds, far more than
  // a character's decoding; between characters its state is reset instead.
  Decoder decoder_;
  // The system's converter, when it decodes instead (it keeps the character under way itself).
  std::optional<platform::CodePageDecoder> codePage_;
  char held_[kMaxHeld] = {};
  int heldCount_ = 0;
  bool partial_ = false;
  // UTF-8 is decoded here, as Qt's converter decodes it, without a call into Qt for every byte
  // beyond ASCII (a tenth of the window's thread with random bytes shown as text).
  bool utf8_ = false;
};

}  // namespace ui
