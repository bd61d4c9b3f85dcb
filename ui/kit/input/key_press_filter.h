// Typed characters of a control handed to a handler that may drop them, as a key-press event
// would: the handler gets the character and sets it to 0 to drop the keystroke. Only keys that
// type something count: navigation, Tab, Delete and Ctrl shortcuts are not characters and pass.
#pragma once

#include <QChar>
#include <QObject>
#include <functional>

class QKeyEvent;

namespace ui {

class KeyPressFilter : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(QChar& Key)>;
  KeyPressFilter(Handler OnKeyPress, QObject* parent);

  // The character a key event types, or 0 when it types none.
  static QChar TypedCharacter(const QKeyEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Handler onKeyPress_;
};

}  // namespace ui
