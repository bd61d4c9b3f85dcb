// Every text a user can see of a window, each with where it is: each widget's text, title,
// tooltip and placeholder, each item of a combo box, each menu's title and each action's text
// and tooltip, the menus' items included.
#pragma once

#include <QStringList>

class QWidget;

namespace ui_test {

// Lines of the form "objectName (kind): text".
QStringList VisibleTexts(const QWidget& root);

}  // namespace ui_test
