// Threads: see giving_way_label.h.
#include "ui/kit/giving_way_label.h"

#include <QFontMetrics>
#include <utility>

namespace ui {

GivingWayLabel::GivingWayLabel(QLabel& Label, QString Tip) : label_(Label), tip_(std::move(Tip)) {
  label_.setTextFormat(Qt::PlainText);
  label_.setToolTip(tip_);
}

void GivingWayLabel::SetText(const QString& Whole) {
  whole_ = Whole;
  ShowIn(width_ < 0 ? WholeWidth() : width_);
}

int GivingWayLabel::WholeWidth() const {
  return label_.fontMetrics().horizontalAdvance(whole_);
}

void GivingWayLabel::ShowIn(int Width) {
  width_ = Width;
  label_.setFixedWidth(Width);
  const bool whole = Width >= WholeWidth();
  label_.setText(whole ? whole_ : label_.fontMetrics().elidedText(whole_, Qt::ElideRight, Width));
  if (whole) {
    label_.setToolTip(tip_);
  } else {
    label_.setToolTip(tip_.isEmpty() ? whole_ : whole_ + u'\n' + tip_);
  }
}

}  // namespace ui
