#include "ui/window/right_anchors.h"

#include <QEvent>

namespace ui {

RightAnchors::RightAnchors(QWidget& Container, int DesignWidth)
    : QObject(&Container), container_(Container), designWidth_(DesignWidth) {
  Container.installEventFilter(this);
}

void RightAnchors::Anchor(QWidget& Child, Follow How) {
  anchored_.push_back({&Child, How, designWidth_ - Child.geometry().right() - 1});
  Place(anchored_.back());
}

void RightAnchors::Place(const Anchored& anchored) const {
  if (!anchored.child) return;
  QRect bounds = anchored.child->geometry();
  const int right = container_.width() - anchored.rightMargin;  // one past the right edge
  if (anchored.how == Follow::MoveRight) {
    bounds.moveLeft(right - bounds.width());
  } else {
    bounds.setWidth(std::max(0, right - bounds.left()));
  }
  anchored.child->setGeometry(bounds);
}

bool RightAnchors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &container_ && event->type() == QEvent::Resize) {
    for (const Anchored& anchored : anchored_)
      Place(anchored);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
