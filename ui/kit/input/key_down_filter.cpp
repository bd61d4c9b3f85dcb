#include "ui/kit/input/key_down_filter.h"

#include <QKeyEvent>

namespace ui {

KeyDownFilter::KeyDownFilter(Handler OnKeyDown, QObject* parent)
    : QObject(parent), onKeyDown_(std::move(OnKeyDown)) {}

quint16 KeyDownFilter::VirtualKey(const QKeyEvent& event) {
  // Qt's codes of letter and digit keys are their upper-case ASCII codes, as virtual keys are.
  const int key = event.key();
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<quint16>(key);
  if (key == Qt::Key_Up) return VK_UP;
  if (key == Qt::Key_Down) return VK_DOWN;
  return 0;
}

TShiftState KeyDownFilter::ShiftState(const QKeyEvent& event) {
  TShiftState shift;
  const Qt::KeyboardModifiers held = event.modifiers();
  if (held & Qt::ShiftModifier) shift |= ssShift;
  if (held & Qt::AltModifier) shift |= ssAlt;
  if (held & Qt::ControlModifier) shift |= ssCtrl;
  return shift;
}

bool KeyDownFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto& press = *static_cast<QKeyEvent*>(event);
    const quint16 pressed = VirtualKey(press);
    quint16 key = pressed;
    const TShiftState shift = ShiftState(press);
    onKeyDown_(key, shift);
    if (pressed != 0 && key == 0) return true;
    // Alt with a letter or digit is a command key, never typing (Ctrl+Alt is AltGr on some
    // systems, which types).
    const bool letterOrDigit = pressed != VK_UP && pressed != VK_DOWN;
    if (pressed != 0 && letterOrDigit && (shift & ssAlt) && !(shift & ssCtrl)) return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
