// Keeping the log's folder to at most N files or N days: when the log begins a file, the oldest
// of its files beyond the newest N, and those last written more than N days ago, are removed.
// Only files the log made are ever removed: it keeps a record of them (in the settings, while a
// limit is set), and of those only the ones whose names its pattern gives; a file it did not
// write (a capture's, one the user put there, one of another pattern) is never touched, even
// when its name fits. The file under way is never removed.
//
// Threads: main thread only.
#pragma once

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

#include "ui/kit/settings/settings_store.h"

namespace ui {

struct LogLimits {
  int Files = 0;  // keep at most this many of the log's files; 0: no limit
  int Days = 0;   // remove those last written more than this many days ago; 0: no limit
  bool Any() const { return Files > 0 || Days > 0; }
  bool operator==(const LogLimits&) const = default;
};

struct MadeFile {
  QString Name;  // the whole path
  QDateTime Written;
};

// Of Made (the log's files that still stand, oldest first), those to remove, oldest first.
// Pattern: the names the log's pattern gives (a file's name without its folder); Current: the
// file under way.
QStringList FilesToRemove(const std::vector<MadeFile>& Made, const QRegularExpression& Pattern,
                          const QString& Current, LogLimits Limits, const QDateTime& Now);

// The record of the log's files, and the removing.
class MadeLogFiles {
 public:
  explicit MadeLogFiles(SettingsStore& Settings) : settings_(Settings) {}

  // The log began Name: recorded (while a limit is set), then the folder kept to Limits.
  // Returns the files removed.
  QStringList Began(const QString& Name, const QRegularExpression& Pattern, LogLimits Limits,
                    const QDateTime& Now);

 private:
  SettingsStore& settings_;
};

}  // namespace ui
