// Finds the texts of a window that are wider than the controls that show them: each visible
// label, button, check box and radio button under a widget, measured in its own font with the
// room its style leaves for the text; and the labels whose text's ink reaches past their top or
// bottom.
#pragma once

#include <QStringList>

class QWidget;

namespace ui_test {

// One line per text cut off: "objectName: "text" needs N px, has M px".
QStringList TextsWiderThanControls(const QWidget& root);

}  // namespace ui_test
