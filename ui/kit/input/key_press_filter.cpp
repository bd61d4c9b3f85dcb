#include "ui/kit/input/key_press_filter.h"

#include <QKeyEvent>

namespace ui {

KeyPressFilter::KeyPressFilter(Handler OnKeyPress, QObject* parent)
    : QObject(parent), onKeyPress_(std::move(OnKeyPress)) {}

QChar KeyPressFilter::TypedCharacter(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QChar(u'\r');
    case Qt::Key_Backspace:
      return QChar(u'\b');
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return QChar();  // focus moves and deleting are no typed characters
    default:
      break;
  }
  // A Ctrl shortcut (copy, paste, select all, undo) types nothing; what it pastes is checked
  // where the text changes.
  if (event.modifiers() & Qt::ControlModifier) return QChar();
  const QString text = event.text();
  return text.isEmpty() ? QChar() : text.front();
}

bool KeyPressFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    QChar key = TypedCharacter(*static_cast<QKeyEvent*>(event));
    if (!key.isNull()) {
      onKeyPress_(key);
      if (key.isNull()) return true;  // dropped
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
