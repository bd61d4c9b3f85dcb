/*
 * Keeps one button per series, matched by index, and brings it in line with the store at each
 * ShowSeries call. Clicks go the other way, through the callback given at construction; the legend
 * changes no series itself, and the next ShowSeries sets the button from the store again.
 */
#include "ui/plot/plot_legend.h"

#include <QPainter>
#include <QPixmap>

#include "ui/kit/words.h"
#include "ui/plot/plot_view.h"

namespace ui {

namespace {

constexpr int kPerRow = 4;

QIcon ColourIcon(const QColor& colour) {
  QPixmap square(12, 12);
  square.fill(colour);
  return QIcon(square);
}

}  // namespace

PlotLegend::PlotLegend(std::function<void(int, bool)> toggled, QWidget* parent)
    : QWidget(parent), toggled_(std::move(toggled)), layout_(this) {
  layout_.setContentsMargins(4, 0, 4, 0);
  layout_.setHorizontalSpacing(12);
  layout_.setVerticalSpacing(0);
}

QToolButton* PlotLegend::Entry(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
  return entries_[static_cast<std::size_t>(index)].get();
}

void PlotLegend::ShowSeries(const PlotSeriesStore& store) {
  const std::vector<PlotSeries>& series = store.Series();
  // Entries go from the end only, so those that stay keep the index their click handler captured.
  while (entries_.size() > series.size())
    entries_.pop_back();  // a child: it leaves the layout as it goes
  for (std::size_t i = 0; i < series.size(); ++i) {
    const PlotSeries& one = series[i];
    if (i == entries_.size()) {
      auto entry = std::make_unique<QToolButton>(this);
      const int index = static_cast<int>(i);
      entry->setObjectName(QStringLiteral("PlotLegend %1").arg(index));
      entry->setCheckable(true);
      entry->setAutoRaise(true);
      entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      entry->setToolTip(Words::tr("单击隐藏或显示这条曲线"));
      // clicked comes from the user alone; setChecked below does not emit it, so a refresh never
      // calls toggled_.
      connect(entry.get(), &QToolButton::clicked, this,
              [this, index](bool checked) { toggled_(index, checked); });
      // Four to a row: index 5 lands in row 1, column 1.
      layout_.addWidget(entry.get(), index / kPerRow, index % kPerRow, Qt::AlignLeft);
      entries_.push_back(std::move(entry));
    }
    QToolButton* entry = entries_[i].get();
    entry->setIcon(ColourIcon(one.visible ? PlotView::SeriesColour(one.colour) : Qt::lightGray));
    entry->setChecked(one.visible);
    // A series without points shows a dash, since Back needs at least one.
    const QString value =
        one.points.Empty() ? QStringLiteral("—") : QString::number(one.points.Back().value, 'g', 6);
    const QString text = QStringLiteral("%1: %2").arg(one.name, value);
    if (entry->text() != text) entry->setText(text);
  }
}

}  // namespace ui
