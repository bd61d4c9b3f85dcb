// The log's next file, made new in its folder under the name its pattern gives
// (log_name_pattern.h). A name taken already is never written over: a pattern with a counter counts
// on to the first free number; any other gets -1, -2, ... before its extension, as saved files do.
// A missing folder is made, one level only.
//
// Threads: main thread only.
#pragma once

#include <QDateTime>
#include <QFileDevice>
#include <QString>
#include <memory>

namespace ui {

// Folder ends in a separator. Counter: the file's number, moved on past names taken. Name: the
// file's whole path, also on failure; Reason: why it could not be made.
std::unique_ptr<QFileDevice> MakeLogFile(const QString& Folder, const QString& Pattern,
                                         const QString& Port, const QDateTime& At,
                                         const QString& Extension, int& Counter, QString& Name,
                                         QString& Reason);

}  // namespace ui
