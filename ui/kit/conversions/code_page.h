// The system's 8-bit code page, in which the window sends text: the ANSI code page on Windows,
// UTF-8 elsewhere (Qt's system encoding on Unix, as the window's other texts use it).
#pragma once

#include <QByteArray>
#include <QString>

#include "ui/kit/conversions/text_encoding.h"

class QTextDocument;

namespace ui {

// Text in the code page; a character the code page lacks becomes its replacement byte.
QByteArray ToSystemCodePage(const QString& Text);

// True when the code page has two-byte characters led by a byte of 81h-FEh (GBK, Big5).
bool SystemCodePageIsDoubleByte();

// A text area's text as it goes out on the line: in the code page (or the encoding chosen), each
// line break (Enter) as CR LF, every other character (a tab, a no-break space) as it stands.
QByteArray SendAreaBytes(const QTextDocument& Document,
                         TextEncoding Encoding = TextEncoding::System);
// The same for a text of the program's own (a quick send): each line break as CR LF.
QByteArray SendTextBytes(const QString& Text, TextEncoding Encoding = TextEncoding::System);

}  // namespace ui
