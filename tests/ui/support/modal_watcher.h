// Plays the user in front of modal boxes and pop-up menus while a test drives the window: every
// message box that opens is written down and closed with its OK button; a pop-up menu is
// written down and, when the test named an item, that item is chosen with the keyboard, else the
// menu is closed with Escape. It looks every few milliseconds while an event loop runs, which
// is always the case while a box or a menu is open.
#pragma once

#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <vector>

namespace ui_test {

struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool parentedToWindow = false;  // modal to the window, not floating free
};

class ModalWatcher : public QObject {
  Q_OBJECT

 public:
  explicit ModalWatcher(QString menuItemToChoose = {});

  std::vector<SeenBox> boxes;
  std::vector<QStringList> menus;  // the item texts of each pop-up menu seen

 private:
  void Look();

  QString menuItemToChoose_;
  QPointer<QMenu> handledMenu_;
  QTimer poll_;
};

}  // namespace ui_test
