// A new file in a folder, named after a moment: <prefix><yyMMddHHmmss><extension>, or with -1,
// -2, ... after the stamp when that name is taken. Taking the name and creating the file are one
// step (QIODevice::NewOnly), so two saves never write into one file and no file is overwritten.
// A missing folder is made, one level only.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <functional>

namespace ui {

// Opens `file` (write-only, unbuffered) under the first free name; false when no file could be
// made, with the system's reason (the folder's own when it could not be made).
bool OpenStampedFile(QFile& file, const QString& folder, const QString& prefix,
                     const QDateTime& moment, const QString& extension, QString& reason);

// The same under names of the caller's: `name(0)` first, then `name(1)`, ... while the name
// is taken (each the whole path).
bool OpenNewFile(QFile& file, const QString& folder, const std::function<QString(int)>& name,
                 QString& reason);

}  // namespace ui
