/*
 * Turns the list of commands into text and back, one command a line. Reading goes from the outside
 * in: lines are split first, then fields at tabs, and only then are escapes undone, so an escaped
 * tab or line break inside a field never counts as a separator. ReadQuickSendFile puts the file
 * reading in front of the same parser.
 */
#include "ui/send/quick_sends.h"
#include "ui/kit/files/list_file.h"
#include "ui/kit/words.h"

#include <QFileDevice>
#include <QStringDecoder>
#include <QStringList>

namespace ui {
namespace {

const QString kText = QStringLiteral("text");
const QString kHex = QStringLiteral("hex");

// False for a backslash that starts no known escape: a file written by hand is told, not
// guessed at.
bool Unescaped(const QString& field, QString& out) {
  out.clear();
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] != u'\\') {
      out += field[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash that ends the field has none and
    // is refused.
    if (++i == field.size()) return false;
    switch (field[i].unicode()) {
      case u'\\':
        out += u'\\';
        break;
      case u't':
        out += u'\t';
        break;
      case u'r':
        out += u'\r';
        break;
      case u'n':
        out += u'\n';
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

QString QuickSendsToText(const QuickSendList& list) {
  // Starts with #, so QuickSendsFromText skips it when the text is read back.
  QString text = Words::tr("# 快捷发送：类型<TAB>名称<TAB>内容\n");
  for (const QuickSend& item : list)
    text += ListLineText({item.hex ? kHex : kText, item.name, item.content});
  return text;
}

QuickSendList QuickSendsFromText(const QString& text, QStringList* badLines) {
  QuickSendList list;
  if (badLines) badLines->clear();
  const QStringList lines = text.split(u'\n');
  for (qsizetype number = 0; number < lines.size(); ++number) {
    QString line = lines[number];
    if (line.endsWith(u'\r')) line.chop(1);  // a file saved with CR LF line ends
    // trimmed serves only this test; the line itself keeps its spaces, which may belong to the
    // content. Skipped lines still count, so reported numbers match the file's.
    if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
    const QStringList fields = line.split(u'\t');
    QuickSend item;
    QString why;
    // The count must be tested first, since the later branches index all three fields. Empty
    // content passes: a line ending in its second tab still splits into three.
    if (fields.size() != 3)
      why = Words::tr("应为以 Tab 分开的三项：类型、名称、内容");
    else if (fields[0] != kText && fields[0] != kHex)
      why = Words::tr("类型应为 text 或 hex");
    else if (!Unescaped(fields[1], item.name) || !Unescaped(fields[2], item.content))
      why = Words::tr("反斜杠后只能是 \\\\、\\t、\\r 或 \\n");
    else if (item.name.isEmpty())
      why = Words::tr("名称为空");
    if (!why.isEmpty()) {
      if (badLines) *badLines << Words::tr("第 %1 行：%2").arg(number + 1).arg(why);
      continue;
    }
    item.hex = fields[0] == kHex;
    list.push_back(std::move(item));
  }
  return list;
}

QuickSendFile ReadQuickSendFile(QIODevice& file) {
  QuickSendFile read;
  const ListFileText text = ReadListFile(file, Words::tr("快捷发送"));
  read.refused = text.refused;
  if (read.refused.isEmpty()) read.list = QuickSendsFromText(text.text, &read.badLines);
  return read;
}

QString BadLinesText(const QStringList& badLines) {
  constexpr qsizetype kShown = 10;  // a box of a thousand lines helps nobody
  QString text = badLines.mid(0, kShown).join(u'\n');
  // With 12 bad lines, the first 10 are shown and the last line tells of 2 more.
  if (badLines.size() > kShown) text += Words::tr("\n……另有 %1 行").arg(badLines.size() - kShown);
  return text;
}

}  // namespace ui
