// Where the options that this program adds to the stored window are kept between runs: one file
// in the user's configuration folder (QSettings, INI format). The stored window's own controls
// are never kept: they start as they always have.
//
// A file that cannot be read (damaged, written by something else) is moved aside and the
// defaults are used: the program never fails to start for its settings.
//
// Threads: main thread only.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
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
  // When the file could not be read: where it was moved (empty when it was read or was new).
  const QString& DamagedFileMovedTo() const { return damagedMovedTo_; }

 private:
  QString file_;
  QString damagedMovedTo_;
  std::unique_ptr<QSettings> settings_;
};

}  // namespace ui
