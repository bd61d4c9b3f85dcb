// The log's file names, made from the user's pattern: "%port" (the port's name, made safe for a
// file name), "%Y" "%y" "%m" "%d" "%H" "%M" "%S" (the year, its last two digits, the month, day,
// hour, minute and second the file begins at, as strftime writes them), "%n" (the log's counter:
// its files numbered 001, 002, ... in the order it makes them) and "%%" (a percent sign); any
// other character stands for itself. The form's extension follows (".bin" for raw bytes, ".txt"
// for text). The default pattern gives the capture's names: "Cap" and the time.
//
// A name is safe on both systems: what Windows refuses in a file name (< > : " / \ | ? * and
// control characters) becomes "_" (a run of them one "_"), as do dots and spaces at the end,
// which Windows drops; a device's own name ("COM1", "NUL") as the whole name before the first
// dot gets a "_" after it. A port's "/dev/" is left out: it names the folder of devices, not the
// device.
//
// Threads: any; no state.
#pragma once

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

namespace ui {

inline const QString kDefaultLogPattern = QStringLiteral("Cap%y%m%d%H%M%S");

// The port's name as it stands in a file name.
QString SafePortName(const QString& Port);

// The file's name (no folder) for the pattern's fields.
QString LogFileName(const QString& Pattern, const QString& Port, const QDateTime& At, int Counter,
                    const QString& Extension);

// Whether the pattern numbers its files (then a name taken is passed over by counting on).
bool PatternCounts(const QString& Pattern);

// Matches the names the pattern gives, for any port, time and counter, with the extension and
// the "-1", "-2", ... added when a name was taken: the files the log may have made.
QRegularExpression LogNameMatcher(const QString& Pattern, const QString& Extension);

}  // namespace ui
