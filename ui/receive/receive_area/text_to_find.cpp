/*
 * Encodes the text, then decodes it again byte by byte to compare.
 */
#include "ui/receive/receive_area/text_to_find.h"

#include "ui/receive/receive_area/char_stream.h"

namespace ui {

std::optional<QByteArray> TextToFind(const QString& text, TextEncoding encoding) {
  const QByteArray bytes = EncodeText(text, encoding);
  CharStream stream(encoding);
  QString back;
  back.reserve(text.size());
  char16_t units[CharStream::kMaxOut];
  for (const char byte : bytes) {
    const int count = stream.Feed(byte, units);
    back.append(QStringView(units, count));
  }
  // A typed '?' comes back equal; one standing in for another character does not.
  if (!stream.Clean() || back != text) return std::nullopt;
  return bytes;
}

}  // namespace ui
