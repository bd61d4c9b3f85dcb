// Key-down events of a control handed to a handler as a virtual-key code and the set of held
// modifiers, as the window's key handlers take them. Each press counts, the repeats of a held
// key too. A letter or digit pressed with Alt (and without Ctrl) is a command key: the control
// does not type it.
#pragma once

#include <QFlags>
#include <QObject>
#include <QtGlobal>
#include <functional>

class QKeyEvent;

namespace ui {

enum TShiftFlag : unsigned { ssShift = 0x1, ssAlt = 0x2, ssCtrl = 0x4 };
Q_DECLARE_FLAGS(TShiftState, TShiftFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

// Virtual-key codes of the keys the window looks at. Windows' headers define the arrows' codes as
// macros with these very values; where they came first, theirs serve.
inline constexpr quint16 VK_S = 0x53;
#ifndef VK_UP
inline constexpr quint16 VK_UP = 0x26;
#endif
#ifndef VK_DOWN
inline constexpr quint16 VK_DOWN = 0x28;
#endif

class KeyDownFilter : public QObject {
  Q_OBJECT

 public:
  // The handler may change Key; a Key of 0 afterwards means the key was used up and the control
  // does not see it.
  using Handler = std::function<void(quint16& Key, TShiftState Shift)>;
  KeyDownFilter(Handler OnKeyDown, QObject* parent);

  // The virtual-key code of a letter or digit key (its upper-case character) or of the Up and
  // Down arrows, 0 for others.
  static quint16 VirtualKey(const QKeyEvent& event);
  static TShiftState ShiftState(const QKeyEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Handler onKeyDown_;
};

}  // namespace ui
