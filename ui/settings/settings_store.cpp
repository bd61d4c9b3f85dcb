#include "ui/settings/settings_store.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>

namespace ui {

QString SettingsStore::DefaultFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/serial-terminal/settings.ini");
}

SettingsStore::SettingsStore(const QString& file)
    : file_(file), settings_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {
  // A missing file is no format error, so a first run returns here too.
  if (settings_->status() != QSettings::FormatError) return;
  // Kept for the user to look at, under a name no later run reads; the defaults start afresh.
  settings_.reset();
  damagedMovedTo_ = file + QStringLiteral(".damaged-") +
                    QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"));
  // QFile::rename does not overwrite, so a file already under this name has to go first.
  QFile::remove(damagedMovedTo_);
  if (!QFile::rename(file, damagedMovedTo_)) QFile::remove(file);
  settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QVariant SettingsStore::Value(const QString& key, const QVariant& byDefault) const {
  return settings_->value(key, byDefault);
}

void SettingsStore::SetValue(const QString& key, const QVariant& value) {
  // A value set again as it stands would have the whole file written again.
  if (settings_->contains(key) && settings_->value(key) == value) return;
  settings_->setValue(key, value);
}

bool SettingsStore::Sync() {
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

}  // namespace ui
