/*
 * Gathers the files' bytes into one buffer in a single pass, cutting each line after its stamp's
 * "] "; the first failure discards everything gathered.
 */
#include "bench/log_text_files.h"

#include <QDir>
#include <QFile>

namespace bench {

QByteArray UnstampedLogText(const QString& Folder, int& Files, bool& Ok) {
  QByteArray all;
  const QStringList names = QDir(Folder).entryList(QDir::Files, QDir::Name);
  Files = static_cast<int>(names.size());
  for (const QString& name : names) {
    QFile file(Folder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) return Ok = false, QByteArray();
    const QByteArray text = file.readAll();
    qsizetype at = 0;
    while (at < text.size()) {
      // A line: its stamp, then its bytes up to LF, CR or CR LF.
      const qsizetype stampEnd = text.indexOf("] ", at);
      if (text[at] != '[' || stampEnd < 0) return Ok = false, QByteArray();
      qsizetype end = stampEnd + 2;
      while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
      // CR LF must go as one ending: a left-over LF would start the next line and fail the '['
      // test.
      if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        ++end;
      if (end < text.size()) ++end;
      // The ending stays: "[t] ab\r\n" has stampEnd 2 and end 8, so 4 bytes from 4 are kept.
      all += text.mid(stampEnd + 2, end - stampEnd - 2);
      at = end;
    }
  }
  Ok = true;
  return all;
}

}  // namespace bench
