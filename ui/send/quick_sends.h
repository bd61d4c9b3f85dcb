// Quick sends: named commands the user keeps, each a text or hexadecimal digits, sent as the send
// area would send them. They are kept between runs and can be written to and read from a plain
// UTF-8 file, one command a line:
//
//   # comments and empty lines are skipped
//   text<TAB>name<TAB>content
//   hex<TAB>name<TAB>01 03 00 00 00 0A
//
// with a backslash, tab, CR and LF inside a name or a content written as \\, \t, \r and \n.
// The settings keep the same text.
//
// Threads: main thread only.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <vector>

#include "ui/kit/files/list_file.h"

namespace ui {

struct QuickSend {
  QString name;
  QString content;
  bool hex = false;
  bool operator==(const QuickSend&) const = default;
};

using QuickSendList = std::vector<QuickSend>;

QString QuickSendsToText(const QuickSendList& list);

// The commands of a file's text. A line that is not a command is left out, and badLines tells
// each such line by its number and why ("第 3 行：名称为空"); the others are taken.
QuickSendList QuickSendsFromText(const QString& text, QStringList* badLines = nullptr);

// A quick-send file as read from an open file: its commands and the lines left out, or why it
// was not read at all (it is larger than kMaxFileBytes, is not UTF-8 text or fails to read; a
// leading UTF-8 byte-order mark is skipped).
struct QuickSendFile {
  static constexpr qint64 kMaxFileBytes = kMaxListFileBytes;
  QuickSendList list;
  QStringList badLines;
  QString refused;
};
QuickSendFile ReadQuickSendFile(QIODevice& file);

// The lines left out, one a line, for a message: the first few, and how many more.
QString BadLinesText(const QStringList& badLines);

}  // namespace ui
