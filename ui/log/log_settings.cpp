/*
 * Moves the log's settings to and from the store under the "log/..." keys. Reading corrects what
 * it can't use: a number below zero, or one that doesn't parse, becomes 0, which means no limit,
 * and an empty pattern becomes the default. The two functions share the key names, so a new
 * setting needs its line in both.
 */
#include "ui/log/log_settings.h"

namespace ui {
namespace {

const QString kStartWithPort = QStringLiteral("log/start-with-port");
const QString kFolder = QStringLiteral("log/folder");
const QString kPattern = QStringLiteral("log/pattern");
const QString kMaxBytes = QStringLiteral("log/max-bytes");
const QString kAtMidnight = QStringLiteral("log/at-midnight");
const QString kForm = QStringLiteral("log/form");
const QString kKeepFiles = QStringLiteral("log/keep-files");
const QString kKeepDays = QStringLiteral("log/keep-days");

int NotNegative(const QVariant& value) {
  return qMax(0, value.toInt());
}

}  // namespace

LogSettings ReadLogSettings(const SettingsStore& Settings) {
  LogSettings log;
  log.StartWithPort = Settings.Value(kStartWithPort, false).toBool();
  log.Folder = Settings.Value(kFolder).toString();
  log.Pattern = Settings.Value(kPattern, kDefaultLogPattern).toString();
  // The fallback above serves only a missing key; a pattern stored empty is caught here.
  if (log.Pattern.isEmpty()) log.Pattern = kDefaultLogPattern;
  log.MaxBytes = qMax<qint64>(0, Settings.Value(kMaxBytes, 0).toLongLong());
  log.AtMidnight = Settings.Value(kAtMidnight, false).toBool();
  // Any other value, a missing one too, means the raw form.
  log.Text = Settings.Value(kForm).toString() == QStringLiteral("text");
  log.Keep.Files = NotNegative(Settings.Value(kKeepFiles, 0));
  log.Keep.Days = NotNegative(Settings.Value(kKeepDays, 0));
  return log;
}

void KeepLogSettings(SettingsStore& Settings, const LogSettings& Log) {
  Settings.SetValue(kStartWithPort, Log.StartWithPort);
  Settings.SetValue(kFolder, Log.Folder);
  Settings.SetValue(kPattern, Log.Pattern);
  Settings.SetValue(kMaxBytes, Log.MaxBytes);
  Settings.SetValue(kAtMidnight, Log.AtMidnight);
  Settings.SetValue(kForm, Log.Text ? QStringLiteral("text") : QStringLiteral("raw"));
  Settings.SetValue(kKeepFiles, Log.Keep.Files);
  Settings.SetValue(kKeepDays, Log.Keep.Days);
  Settings.Sync();
}

}  // namespace ui
