#include "ui/receive/receive_area/lazy_text.h"

#include "ui/receive/receive_area/char_stream.h"

namespace ui {

QString DecodeReceived(const ByteLog::Range& bytes, TextEncoding encoding) {
  QString text;
  text.reserve(bytes.Size());
  CharStream stream(encoding);
  char16_t units[CharStream::kMaxOut];
  bytes.ForEachRun([&](QByteArrayView run) {
    const char* at = run.data();
    const char* const end = at + run.size();
    while (at < end) {
      // Between characters a run of ASCII is its own text, appended at once.
      if (stream.Clean()) {
        const char* ascii = at;
        while (ascii < end && static_cast<unsigned char>(*ascii) < 0x80)
          ++ascii;
        if (ascii > at) {
          text.append(QLatin1StringView(at, ascii - at));
          at = ascii;
          continue;
        }
      }
      const int count = stream.Feed(*at++, units);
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
    text_ = DecodeReceived(bytes_, encoding_);
    decoded_ = true;
    bytes_ = {};  // the text serves every later request; the log's pages may go
  }
  if (type.id() == QMetaType::QByteArray) return text_.toUtf8();
  return text_;
}

}  // namespace ui
