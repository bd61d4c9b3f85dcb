// What the list files (quick sends, answer rules, sequences) share: one item or step a line, fields
// split by tabs, with a backslash, tab, CR and LF inside a field written as
// \\, \t, \r and \n (as the quick sends' file form writes them; a backslash before anything
// else stands for itself, so that an expression's \d reads as written); comments (#) and empty
// lines skipped; and reading such a file as UTF-8 text.
//
// Threads: any; the functions hold no state.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace ui {

QString EscapedField(const QString& field);
QString UnescapedField(const QString& field);

// A line's tab-separated fields, unescaped.
struct ListLine {
  bool skipped = false;  // a comment or an empty line
  QStringList fields;
};
ListLine ReadListLine(QString line);
// The line that ReadListLine reads back as `fields`: each escaped, joined by tabs, ended by LF.
QString ListLineText(const QStringList& fields);

// How a bad line is told: "第 3 行：名称为空".
QString BadLineText(qsizetype number, const QString& why);

// An open file's text as UTF-8 (a leading byte-order mark skipped), or why not (larger than
// kMaxListFileBytes, not UTF-8, a read that failed), with Kind naming the list for the message
// ("应答规则").
inline constexpr qint64 kMaxListFileBytes = 1024 * 1024;
struct ListFileText {
  QString text;
  QString refused;  // empty: text holds the file
};
ListFileText ReadListFile(QIODevice& file, const QString& Kind);

}  // namespace ui
