#include "ui/log/log_keeping.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace ui {
namespace {

const QString kMadeKey = QStringLiteral("log/made");

}  // namespace

QStringList FilesToRemove(const std::vector<MadeFile>& Made, const QRegularExpression& Pattern,
                          const QString& Current, LogLimits Limits, const QDateTime& Now) {
  std::vector<const MadeFile*> ours;
  for (const MadeFile& file : Made)
    if (Pattern.match(QFileInfo(file.Name).fileName()).hasMatch()) ours.push_back(&file);
  // The newest Files stay; the current file counts among them.
  const std::size_t beyond =
      Limits.Files > 0 && ours.size() > static_cast<std::size_t>(Limits.Files)
          ? ours.size() - static_cast<std::size_t>(Limits.Files)
          : 0;
  const QDateTime oldest = Now.addDays(-Limits.Days);
  QStringList removed;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const MadeFile& file = *ours[i];
    if (file.Name == Current) continue;
    if (i < beyond || (Limits.Days > 0 && file.Written < oldest)) removed.append(file.Name);
  }
  return removed;
}

QStringList MadeLogFiles::Began(const QString& Name, const QRegularExpression& Pattern,
                                LogLimits Limits, const QDateTime& Now) {
  if (!Limits.Any()) {
    // Without a limit the record would only grow; files made meanwhile are never removed.
    if (settings_.Value(kMadeKey).isValid()) {
      settings_.SetValue(kMadeKey, QStringList());
      settings_.Sync();
    }
    return {};
  }
  QStringList record = settings_.Value(kMadeKey).toStringList();
  record.removeAll(Name);
  record.append(Name);
  std::vector<MadeFile> made;
  QStringList standing;
  for (const QString& file : record) {
    const QFileInfo info(file);
    // Files gone, and those of another pattern, leave the record: it stays as long as the
    // folder's files of the log.
    if (!info.exists() || !Pattern.match(info.fileName()).hasMatch()) continue;
    made.push_back({file, info.lastModified()});
    standing.append(file);
  }
  QStringList removed;
  for (const QString& file : FilesToRemove(made, Pattern, Name, Limits, Now)) {
    if (!QFile::remove(file)) continue;  // stays recorded, for the next file's turn
    removed.append(file);
    standing.removeAll(file);
  }
  settings_.SetValue(kMadeKey, standing);
  settings_.Sync();
  return removed;
}

}  // namespace ui
