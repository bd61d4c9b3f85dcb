// Where the options that this program adds to the stored window are kept between runs: one file
// in the user's configuration folder (QSettings, INI format). The stored window's own controls
// are never kept: they start as they always have.
//
// A file that cannot be read (damaged, or not this program's: not the UTF-8 lines of sections
// and keys that it writes) is moved aside and the defaults are used: the program never fails to
// start for its settings, and never writes over a file it could not read. When the move fails,
// the defaults are used and nothing is written in this run. A file that cannot be written is
// told once, at the first write that fails, with why.
//
// Threads: main thread only.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace ui {

class SettingsStore {
 public:
  // The user's file: <configuration folder>/serial-terminal/settings.ini.
  static QString DefaultFile();

  explicit SettingsStore(const QString& file = DefaultFile());

  QVariant Value(const QString& key, const QVariant& byDefault = {}) const;
  // A value equal to the one kept changes nothing.
  void SetValue(const QString& key, const QVariant& value);
  // Writes what was set, when anything was; false when the file cannot be written.
  bool Sync();

  const QString& File() const { return file_; }
  // When the file could not be read: where it was moved (empty when it was read or was new) ...
  const QString& DamagedFileMovedTo() const { return damagedMovedTo_; }
  // ... or why it could not be moved (then it stays as it was, and nothing is written).
  const QString& DamagedFileMoveFailure() const { return damagedMoveFailure_; }
  // Called once, at the first write that fails, with why.
  void SetWriteFailedHandler(std::function<void(const QString& Reason)> handler) {
    writeFailed_ = std::move(handler);
  }

 private:
  void MoveDamagedAside();
  void TellWriteFailure(const QString& reason);

  QString file_;
  QString damagedMovedTo_;
  QString damagedMoveFailure_;
  std::unique_ptr<QSettings> settings_;  // none while a damaged file stays where it was
  QVariantMap heldValues_;               // this run's values then
  std::function<void(const QString&)> writeFailed_;
  bool writeFailureTold_ = false;
};

}  // namespace ui
