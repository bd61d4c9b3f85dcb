#include "ui/kit/settings/settings_store.h"
#include "ui/kit/words.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <filesystem>
#include <system_error>

namespace ui {
namespace {

// Whether bytes are a settings file as QSettings writes it: UTF-8 (a byte-order mark allowed,
// as an editor may add one), no control character but tabs and line ends (it writes the others
// escaped), and every line blank, a comment, a [section] or a key=value.
bool IsSettingsText(const QByteArray& bytes) {
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = decoder(bytes);
  if (decoder.hasError()) return false;
  for (QStringView line : QStringView(text).split(u'\n')) {
    for (const QChar c : line)
      if (c.unicode() < 0x20 && c != u'\t' && c != u'\r') return false;
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[') ? !line.endsWith(u']') : !line.contains(u'=')) return false;
  }
  return true;
}

bool IsOwnFile(const QString& file) {
  QFile settings(file);
  // A file that is missing is new; one that cannot be opened is QSettings' to report.
  if (!settings.open(QIODevice::ReadOnly)) return true;
  return IsSettingsText(settings.readAll());
}

// Why QSettings could not write the file: it says only that it could not. The same steps, taken
// again, give the system's words.
QString WriteFailureReason(const QString& file) {
  const QFileInfo info(file);
  if (info.exists()) {
    QFile existing(file);
    if (!existing.open(QIODevice::ReadWrite)) return existing.errorString();
  } else {
    std::error_code failed;
    std::filesystem::create_directories(std::filesystem::path(info.absolutePath().toStdU16String()),
                                        failed);
    if (failed) return QString::fromLocal8Bit(failed.message());
  }
  QSaveFile probe(file);
  if (!probe.open(QIODevice::WriteOnly)) return probe.errorString();
  probe.cancelWriting();
  return Words::tr("无法写入 %1").arg(QDir::toNativeSeparators(file));
}

}  // namespace

QString SettingsStore::DefaultFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/serial-terminal/settings.ini");
}

SettingsStore::SettingsStore(const QString& file)
    : file_(file), settings_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {
  if (settings_->status() != QSettings::FormatError && IsOwnFile(file)) return;
  settings_.reset();
  MoveDamagedAside();
}

void SettingsStore::MoveDamagedAside() {
  // Kept for the user to look at, under a name no later run reads; the defaults start afresh.
  // A name already taken is not written over: the move fails and says so.
  const QString aside = file_ + QStringLiteral(".damaged-") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"));
  QFile damaged(file_);
  if (!damaged.rename(aside)) {
    damagedMoveFailure_ = damaged.errorString();
    return;
  }
  damagedMovedTo_ = aside;
  settings_ = std::make_unique<QSettings>(file_, QSettings::IniFormat);
}

QVariant SettingsStore::Value(const QString& key, const QVariant& byDefault) const {
  if (!settings_) return heldValues_.value(key, byDefault);
  return settings_->value(key, byDefault);
}

void SettingsStore::SetValue(const QString& key, const QVariant& value) {
  if (!settings_) {
    heldValues_.insert(key, value);
    return;
  }
  // A value set again as it stands would have the whole file written again.
  if (settings_->contains(key) && settings_->value(key) == value) return;
  settings_->setValue(key, value);
}

bool SettingsStore::Sync() {
  if (!settings_) {
    TellWriteFailure(Words::tr("原设置文件无法读取，也无法改名移开"));
    return false;
  }
  settings_->sync();
  if (settings_->status() == QSettings::NoError) return true;
  if (!writeFailureTold_) TellWriteFailure(WriteFailureReason(file_));
  return false;
}

void SettingsStore::TellWriteFailure(const QString& reason) {
  if (writeFailureTold_) return;
  writeFailureTold_ = true;
  if (writeFailed_) writeFailed_(reason);
}

}  // namespace ui
