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

#include <QString>
#include <vector>

namespace ui {

struct QuickSend {
  QString name;
  QString content;
  bool hex = false;
  bool operator==(const QuickSend&) const = default;
};

using QuickSendList = std::vector<QuickSend>;

QString QuickSendsToText(const QuickSendList& list);

// The commands of a file's text; a line that is not a command stops the reading, and error
// tells which line and why (the list is then empty).
QuickSendList QuickSendsFromText(const QString& text, QString* error = nullptr);

}  // namespace ui
