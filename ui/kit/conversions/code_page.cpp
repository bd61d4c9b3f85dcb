#include "ui/kit/conversions/code_page.h"

#include <QStringEncoder>
#include <QTextDocument>

#include "platform/code_page.h"

namespace ui {

QByteArray ToSystemCodePage(const QString& Text) {
  QStringEncoder encoder(QStringConverter::System);
  return encoder.encode(Text);
}

bool SystemCodePageIsDoubleByte() {
  return platform::SystemCodePageIsDoubleByte();
}

QByteArray SendAreaBytes(const QTextDocument& Document, TextEncoding Encoding) {
  // The raw text, not the plain text: the plain text turns no-break spaces into blanks. Its
  // blocks are parted by paragraph separators, and Shift+Enter makes line separators; both are
  // the user's Enter.
  return SendTextBytes(Document.toRawText(), Encoding);
}

QByteArray SendTextBytes(const QString& text, TextEncoding Encoding) {
  QString lines;
  lines.reserve(text.size() + text.size() / 8);
  for (const QChar c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n') {
      lines += QStringLiteral("\r\n");
    } else {
      lines += c;
    }
  }
  return EncodeText(lines, Encoding);
}

}  // namespace ui
