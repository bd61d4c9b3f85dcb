// Threads: see list_file.h.
#include "ui/kit/files/list_file.h"
#include "ui/kit/words.h"

#include <QFileDevice>
#include <QStringDecoder>

namespace ui {

QString EscapedField(const QString& field) {
  QString out;
  out.reserve(field.size());
  for (const QChar c : field) {
    if (c == u'\\')
      out += QStringLiteral("\\\\");
    else if (c == u'\t')
      out += QStringLiteral("\\t");
    else if (c == u'\r')
      out += QStringLiteral("\\r");
    else if (c == u'\n')
      out += QStringLiteral("\\n");
    else
      out += c;
  }
  return out;
}

QString UnescapedField(const QString& field) {
  QString out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    const QChar next = i + 1 < field.size() ? field[i + 1] : QChar();
    if (field[i] != u'\\' || (next != u'\\' && next != u't' && next != u'r' && next != u'n')) {
      out += field[i];  // a backslash before anything else is itself (\d in an expression)
      continue;
    }
    ++i;
    out += next == u't'   ? QChar(u'\t')
           : next == u'r' ? QChar(u'\r')
           : next == u'n' ? QChar(u'\n')
                          : next;
  }
  return out;
}

QString ListLineText(const QStringList& fields) {
  QStringList escaped;
  for (const QString& field : fields)
    escaped << EscapedField(field);
  return escaped.join(u'\t') + u'\n';
}

ListLine ReadListLine(QString line) {
  ListLine read;
  if (line.endsWith(u'\r')) line.chop(1);  // a file saved with CR LF line ends
  if (line.trimmed().isEmpty() || line.startsWith(u'#')) {
    read.skipped = true;
    return read;
  }
  for (const QString& field : line.split(u'\t'))
    read.fields << UnescapedField(field);
  return read;
}

QString BadLineText(qsizetype number, const QString& why) {
  return Words::tr("第 %1 行：%2").arg(number).arg(why);
}

ListFileText ReadListFile(QIODevice& file, const QString& Kind) {
  ListFileText read;
  // One byte past the bound tells a larger file, also one whose size the system does not know.
  const QByteArray bytes = file.read(kMaxListFileBytes + 1);
  if (bytes.size() > kMaxListFileBytes) {
    read.refused = Words::tr("文件大于 1 MiB，不像%1列表。").arg(Kind);
    return read;
  }
  if (const auto* onDisk = qobject_cast<const QFileDevice*>(&file);
      onDisk && onDisk->error() != QFileDevice::NoError) {
    read.refused = Words::tr("无法读取文件：%1").arg(file.errorString());
    return read;
  }
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  read.text = decoder(bytes);
  if (decoder.hasError()) {
    // A byte of a line end is never part of a character, so each line decodes alone.
    qsizetype number = 1;
    for (const QByteArray& line : bytes.split('\n')) {
      QStringDecoder lineDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
      const QString decoded = lineDecoder(line);
      if (lineDecoder.hasError()) break;
      ++number;
    }
    read.text.clear();
    read.refused =
        Words::tr("第 %1 行不是 UTF-8 文本；%2文件应以 UTF-8 保存。").arg(number).arg(Kind);
  }
  return read;
}

}  // namespace ui
