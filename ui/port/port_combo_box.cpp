#include "ui/port/port_combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {
namespace {

// The keys with which a list-only combo box opens its drop-down on the styles Qt has.
bool OpensPopup(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_F4:
    case Qt::Key_Space:
    case Qt::Key_Select:
      return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
      return key.modifiers() & Qt::AltModifier;
    default:
      return false;
  }
}

}  // namespace

PopupOpeningFilter::PopupOpeningFilter(std::function<void()> Opening, QObject* parent)
    : QObject(parent), opening_(std::move(Opening)) {}

void PopupOpeningFilter::Watch(QComboBox& Box) {
  Box.installEventFilter(this);
  // The view's own, which Qt deletes with the box.
  Box.setItemDelegate(new PortItemDelegate(&Box));
}

bool PopupOpeningFilter::eventFilter(QObject* watched, QEvent* event) {
  const bool opens =
      (event->type() == QEvent::MouseButtonPress &&
       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) ||
      (event->type() == QEvent::KeyPress && OpensPopup(*static_cast<QKeyEvent*>(event)));
  // The view is asked only then: a box makes its view when first asked, and the making sends
  // the box events of its own, which would come back here.
  auto* box = qobject_cast<QComboBox*>(watched);
  if (opens && box && box->isEnabled() && !box->view()->isVisible() && opening_) opening_();
  return QObject::eventFilter(watched, event);
}

QString PortItemDelegate::ShownText(const QModelIndex& index) {
  const QString name = index.data(Qt::DisplayRole).toString();
  const QString description = index.data(kPortDescriptionRole).toString();
  if (description.isEmpty()) return name;
  return name + QStringLiteral("  ") + description;
}

void PortItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // The size hint follows the same text, so the drop-down grows to show it whole.
  option->text = ShownText(index);
}

}  // namespace ui
