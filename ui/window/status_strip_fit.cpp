// Threads: see status_strip_fit.h.
#include "ui/window/status_strip_fit.h"

#include <QEvent>
#include <QLayout>
#include <algorithm>

namespace ui {

StatusStripFit::StatusStripFit(QStatusBar& Strip) : strip_(Strip) {
  strip_.installEventFilter(this);
}

int StatusStripFit::AddPart(QWidget& Widget, std::function<void(int)> Show) {
  parts_.push_back({&Widget, std::move(Show)});
  return int(parts_.size()) - 1;
}

void StatusStripFit::AddClaim(int Which, std::function<int()> Width) {
  claims_.push_back({Which, std::move(Width)});
}

void StatusStripFit::Fit() {
  // A strip not on screen has no width of its own yet: it is fitted once shown.
  QLayout* layout = strip_.layout();
  if (!layout || fitting_ || !strip_.isVisible()) return;
  fitting_ = true;
  std::vector<bool> shown(parts_.size());
  int room = strip_.width() - layout->minimumSize().width();
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    QWidget* widget = parts_[i].widget;
    shown[i] = strip_.isAncestorOf(widget) && !widget->isHidden();
    if (shown[i]) room += widget->minimumWidth();
  }
  std::vector<int> widths(parts_.size(), 0);
  for (const Claim& claim : claims_) {
    if (!shown[std::size_t(claim.part)]) continue;
    int& width = widths[std::size_t(claim.part)];
    const int more = std::clamp(claim.width() - width, 0, std::max(room, 0));
    width += more;
    room -= more;
  }
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (!shown[i]) continue;
    QWidget* widget = parts_[i].widget;
    const int before = widget->minimumWidth();
    parts_[i].show(widths[i]);
    // A part inside a widget of the strip: that widget's width as the strip's layout knows it
    // is out of date now, until the widget is laid out anew.
    if (widget->minimumWidth() != before)
      for (QWidget* outer = widget->parentWidget(); outer && outer != &strip_;
           outer = outer->parentWidget())
        outer->updateGeometry();
  }
  fitting_ = false;
}

bool StatusStripFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &strip_) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Resize || type == QEvent::LayoutRequest) Fit();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
