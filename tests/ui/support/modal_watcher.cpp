#include "tests/ui/support/modal_watcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace ui_test {

ModalWatcher::ModalWatcher(QString menuItemToChoose)
    : menuItemToChoose_(std::move(menuItemToChoose)) {
  connect(&poll_, &QTimer::timeout, this, &ModalWatcher::Look);
  poll_.start(5);
}

void ModalWatcher::Look() {
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    if (menu == handledMenu_) return;  // being dealt with
    handledMenu_ = menu;
    QStringList items;
    int chosen = -1;
    for (QAction* action : menu->actions()) {
      if (action->text() == menuItemToChoose_ && !menuItemToChoose_.isEmpty())
        chosen = items.size();
      items.append(action->text());
    }
    menus.push_back(items);
    // Chosen from a turn of the loop of its own: what the item opens (a box) must find this
    // watcher idle, since a timer does not fire again while its handler runs.
    QTimer::singleShot(0, menu, [menu, chosen] {
      if (chosen < 0) {
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
      }
      for (int step = 0; step <= chosen; ++step)
        QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    return;
  }
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
    if (!box->isVisible()) return;
    boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                     box->parentWidget() != nullptr});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  }
}

}  // namespace ui_test
