/*
 * Merges the points of all series into one table by line number, and wraps the system's save
 * dialog. PlotCsv keeps a read index per series; each pass finds the smallest line still unread,
 * writes its row and moves on the series that stood at it. It ends once every index has reached
 * the end of its ring.
 */
#include "ui/plot/plot_export.h"

#include <QDateTime>
#include <QFileDialog>
#include <QLocale>
#include <limits>
#include <vector>

namespace ui {

namespace {

// A quote inside is doubled before the outer ones go on: a"b becomes "a""b".
QByteArray CsvField(const QString& text) {
  QByteArray bytes = text.toUtf8();
  if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') &&
      !bytes.contains('\r'))
    return bytes;
  bytes.replace("\"", "\"\"");
  return '"' + bytes + '"';
}

}  // namespace

QByteArray PlotCsv(const PlotSeriesStore& store, PlotAxis axis) {
  const std::vector<PlotSeries>& series = store.Series();
  QByteArray csv = axis == PlotAxis::Time ? "time" : "line";
  for (const PlotSeries& one : series)
    csv += ',' + CsvField(one.name);
  csv += "\r\n";
  // The rings hold their lines in order: each row takes the oldest line any series is at.
  std::vector<std::size_t> at(series.size(), 0);
  for (;;) {
    // The largest qint64 stands for no point left in any series.
    qint64 line = std::numeric_limits<qint64>::max();
    double time = 0;
    for (std::size_t s = 0; s < series.size(); ++s)
      if (at[s] < series[s].points.Size() && series[s].points[at[s]].line < line) {
        line = series[s].points[at[s]].line;
        time = series[s].points[at[s]].time;
      }
    if (line == std::numeric_limits<qint64>::max()) break;
    if (axis == PlotAxis::Time)
      csv += QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(time))
                 .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                 .toLatin1();
    else
      csv += QByteArray::number(line);
    // The comma goes out even without a value, so every row has as many fields as the header.
    for (std::size_t s = 0; s < series.size(); ++s) {
      csv += ',';
      if (at[s] < series[s].points.Size() && series[s].points[at[s]].line == line) {
        csv +=
            QByteArray::number(series[s].points[at[s]].value, 'g', QLocale::FloatingPointShortest);
        ++at[s];
      }
    }
    csv += "\r\n";
  }
  return csv;
}

std::optional<QString> SystemPlotFileDialog(QWidget* parent, const QString& caption,
                                            const QString& suggested, const QString& filter) {
  // A cancelled dialog gives an empty name.
  const QString name = QFileDialog::getSaveFileName(parent, caption, suggested, filter);
  if (name.isEmpty()) return std::nullopt;
  return name;
}

}  // namespace ui
