// The plot's points as CSV: a header row ("time" or "line", then each series' name), then one row
// per line that gave values, oldest first: the line's first byte's read time as local time
// ("yyyy-MM-dd hh:mm:ss.zzz") or its number, then each series' value on that line (empty where
// the line had none). Also where the plot's exports ask for a file name.
//
// Threads: main thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/plot/plot_columns.h"
#include "ui/plot/plot_series.h"

namespace ui {

QByteArray PlotCsv(const PlotSeriesStore& Store, PlotAxis Axis);

// Asks for the name of a file to save: its dialog's caption, the suggested name and the filter;
// nothing when the user cancels. Tests put their own here.
using PlotFileDialog = std::function<std::optional<QString>(
    QWidget* Parent, const QString& Caption, const QString& Suggested, const QString& Filter)>;

// The system's save dialog.
std::optional<QString> SystemPlotFileDialog(QWidget* Parent, const QString& Caption,
                                            const QString& Suggested, const QString& Filter);

}  // namespace ui
