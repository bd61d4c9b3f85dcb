// The log's settings, as the 日志设置… dialog sets them and the settings store keeps them
// ("log/..."): whether it starts with the port, where its files go and how they are named, when a
// new file begins, its form, and how many of its files the folder keeps.
//
// Threads: main thread only.
#pragma once

#include <QString>
#include <QtGlobal>

#include "ui/kit/settings/settings_store.h"
#include "ui/log/log_file.h"
#include "ui/log/log_keeping.h"
#include "ui/log/log_name_pattern.h"

namespace ui {

struct LogSettings {
  bool StartWithPort = false;
  QString Folder;  // empty: the save folder
  QString Pattern = kDefaultLogPattern;
  qint64 MaxBytes = 0;  // a new file at this size; 0: no size limit (the dialog sets MB)
  bool AtMidnight = false;
  bool Text = false;  // stamped lines with what was sent; else the received bytes
  LogLimits Keep;

  LogForm Form() const { return {Text, MaxBytes, AtMidnight}; }
  QString Extension() const { return Text ? QStringLiteral(".txt") : QStringLiteral(".bin"); }
  bool operator==(const LogSettings&) const = default;
};

LogSettings ReadLogSettings(const SettingsStore& Settings);
void KeepLogSettings(SettingsStore& Settings, const LogSettings& Log);

}  // namespace ui
