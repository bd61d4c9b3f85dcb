#include "ui/conversions/code_page.h"

#include <QStringEncoder>
#include <QTextDocument>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ui {

QByteArray ToSystemCodePage(const QString& Text) {
  QStringEncoder encoder(QStringConverter::System);
  return encoder.encode(Text);
}

bool SystemCodePageIsDoubleByte() {
#ifdef _WIN32
  const UINT codePage = GetACP();
  return codePage == 936 || codePage == 950;  // GBK, Big5
#else
  return false;  // Qt's system encoding here is UTF-8, whatever the locale says
#endif
}

QByteArray SendAreaBytes(const QTextDocument& Document) {
  // The raw text, not the plain text: the plain text turns no-break spaces into blanks. Its
  // blocks are parted by paragraph separators, and Shift+Enter makes line separators; both are
  // the user's Enter.
  const QString text = Document.toRawText();
  QString lines;
  lines.reserve(text.size() + text.size() / 8);
  for (const QChar c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n') {
      lines += QStringLiteral("\r\n");
    } else {
      lines += c;
    }
  }
  return ToSystemCodePage(lines);
}

}  // namespace ui
