// The port box's extras: its drop-down reads the port list again just before it opens, and
// shows beside each port's name what the device is. The item's own text stays the bare name,
// since that is what Comm1 opens.
// Threads: main thread only.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>
#include <functional>

namespace ui {

// The item data role that holds what the port is ("伪终端", a USB device's maker and model, a
// vanished port's mark); empty when nothing is known.
inline constexpr int kPortDescriptionRole = Qt::UserRole + 1;

// Calls back before a combo box opens its drop-down, on the clicks and keys that open it.
class PopupOpeningFilter : public QObject {
  Q_OBJECT

 public:
  PopupOpeningFilter(std::function<void()> Opening, QObject* parent);
  // Watches the box (which opens its drop-down after the call back has run) and has its
  // drop-down show each item's description.
  void Watch(QComboBox& Box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> opening_;
};

// Draws an item of the port box's drop-down as its name followed by its description.
class PortItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The text the drop-down shows for an item: the name, and the description after it.
  static QString ShownText(const QModelIndex& index);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace ui
