/*
 * Tries names for the log's next file until OpenNewFile opens one, counting them by the pattern's
 * own counter or by a suffix.
 */
#include "ui/log/log_file_maker.h"

#include <QFile>

#include "ui/kit/files/stamped_file.h"
#include "ui/log/log_name_pattern.h"

namespace ui {

std::unique_ptr<QFileDevice> MakeLogFile(const QString& Folder, const QString& Pattern,
                                         const QString& Port, const QDateTime& At,
                                         const QString& Extension, int& Counter, QString& Name,
                                         QString& Reason) {
  const bool counts = PatternCounts(Pattern);
  // Counter is overwritten at each try, so taken is added to where it stood: from 5, taken 2 gives
  // 7, and the caller's Counter stays at 7 for it to go on from.
  const int first = Counter;
  const QString plain = LogFileName(Pattern, Port, At, Counter, Extension);
  const QString stem = Folder + plain.chopped(Extension.size());
  auto file = std::make_unique<QFile>();
  const bool opened = OpenNewFile(
      *file, Folder,
      [&](int taken) {
        if (counts) {
          Counter = first + taken;
          return Folder + LogFileName(Pattern, Port, At, Counter, Extension);
        }
        return taken == 0 ? Folder + plain
                          : stem + QLatin1Char('-') + QString::number(taken) + Extension;
      },
      Reason);
  Name = file->fileName();
  if (!opened) return nullptr;
  return file;
}

}  // namespace ui
