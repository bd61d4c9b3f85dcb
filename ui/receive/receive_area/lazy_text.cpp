#include "ui/receive/receive_area/lazy_text.h"

#include "ui/receive/receive_area/ansi_escapes.h"
#include "ui/receive/receive_area/char_stream.h"

namespace ui {

QString DecodeReceived(const ByteLog::Range& bytes, TextEncoding encoding, bool escapesHidden) {
  QString text;
  text.reserve(bytes.Size());
  CharStream stream(encoding);
  AnsiEscapes escapes;
  // ESC ends a run of plain ASCII only where escapes are hidden.
  const unsigned char stop = escapesHidden ? AnsiEscapes::kEsc : 0x80;
  char16_t units[CharStream::kMaxOut];
  bytes.ForEachRun([&](QByteArrayView run) {
    const char* at = run.data();
    const char* const end = at + run.size();
    while (at < end) {
      // Between characters a run of ASCII is its own text, appended at once.
      if (stream.Clean() && escapes.Ground()) {
        const char* ascii = at;
        while (ascii < end && static_cast<unsigned char>(*ascii) < 0x80 &&
               static_cast<unsigned char>(*ascii) != stop)
          ++ascii;
        if (ascii > at) {
          text.append(QLatin1StringView(at, ascii - at));
          at = ascii;
          continue;
        }
      }
      const auto byte = static_cast<unsigned char>(*at++);
      if (escapesHidden && escapes.Feed(byte) != AnsiEscapes::Role::kText) continue;
      const int count = stream.Feed(static_cast<char>(byte), units);
      if (count > 0) text.append(QStringView(units, count));
    }
  });
  return text;
}

QStringList LazyText::formats() const {
  return {QStringLiteral("text/plain")};
}

bool LazyText::hasFormat(const QString& mimeType) const {
  return mimeType == QStringLiteral("text/plain");
}

QVariant LazyText::retrieveData(const QString& mimeType, QMetaType type) const {
  if (!hasFormat(mimeType)) return {};
  if (!decoded_) {
    text_ = DecodeReceived(bytes_, encoding_, escapesHidden_);
    decoded_ = true;
    bytes_ = {};  // the text serves every later request; the log's pages may go
  }
  if (type.id() == QMetaType::QByteArray) return text_.toUtf8();
  return text_;
}

}  // namespace ui
