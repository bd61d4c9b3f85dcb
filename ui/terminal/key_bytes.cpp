// Keys to bytes: see key_bytes.h.
#include "ui/terminal/key_bytes.h"

#include <array>
#include <string_view>

namespace ui {
namespace {

constexpr char kEsc = '\x1b';

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4; 1 (nothing held) is left out.
int ModifierParameter(Qt::KeyboardModifiers modifiers) {
  int parameter = 1;
  if (modifiers & Qt::ShiftModifier) parameter += 1;
  if (modifiers & Qt::AltModifier) parameter += 2;
  if (modifiers & Qt::ControlModifier) parameter += 4;
  return parameter;
}

// A key xterm sends as CSI 1 ; m <final> with modifiers, else as SS3 <final> (application form,
// or the F1–F4 form) or CSI <final>.
std::string FinalKey(char final, bool ss3, Qt::KeyboardModifiers modifiers) {
  const int parameter = ModifierParameter(modifiers);
  if (parameter > 1) return std::string{kEsc, '['} + "1;" + std::to_string(parameter) + final;
  return std::string{kEsc, ss3 ? 'O' : '[', final};
}

// A key xterm sends as CSI <number> ~, with ; m when modified.
std::string TildeKey(int number, Qt::KeyboardModifiers modifiers) {
  const int parameter = ModifierParameter(modifiers);
  std::string bytes{kEsc, '['};
  bytes += std::to_string(number);
  if (parameter > 1) bytes += ';' + std::to_string(parameter);
  return bytes + '~';
}

// The control byte of Ctrl with the key, as a terminal's keyboard makes it; nullopt when the key
// has none.
std::optional<char> ControlByte(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>(key - Qt::Key_A + 1);
  switch (key) {
    case Qt::Key_At:
    case Qt::Key_Space:
    case Qt::Key_2:
      return '\0';
    case Qt::Key_BracketLeft:
    case Qt::Key_3:
      return '\x1b';
    case Qt::Key_Backslash:
    case Qt::Key_4:
      return '\x1c';
    case Qt::Key_BracketRight:
    case Qt::Key_5:
      return '\x1d';
    case Qt::Key_AsciiCircum:
    case Qt::Key_6:
      return '\x1e';
    case Qt::Key_Underscore:
    case Qt::Key_Minus:
    case Qt::Key_7:
    case Qt::Key_Slash:
      return '\x1f';
    case Qt::Key_Question:
    case Qt::Key_8:
      return '\x7f';
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> KeyBytes(const TerminalKey& key, const KeyBytesOptions& options) {
  const Qt::KeyboardModifiers modifiers =
      key.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool app = options.applicationCursor;
  switch (key.key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      const std::string_view end = SendLineEndBytes(options.enter);
      return std::string(end.empty() ? std::string_view("\r") : end);
    }
    case Qt::Key_Backspace:
      return std::string(1, options.backspace == BackspaceByte::Bs ? '\b' : '\x7f');
    case Qt::Key_Tab:
      return std::string("\t");
    case Qt::Key_Backtab:
      return std::string{kEsc, '[', 'Z'};
    case Qt::Key_Escape:
      return std::string(1, kEsc);
    case Qt::Key_Up:
      return FinalKey('A', app, modifiers);
    case Qt::Key_Down:
      return FinalKey('B', app, modifiers);
    case Qt::Key_Right:
      return FinalKey('C', app, modifiers);
    case Qt::Key_Left:
      return FinalKey('D', app, modifiers);
    case Qt::Key_Home:
      return FinalKey('H', app, modifiers);
    case Qt::Key_End:
      return FinalKey('F', app, modifiers);
    case Qt::Key_Insert:
      return TildeKey(2, modifiers);
    case Qt::Key_Delete:
      return TildeKey(3, modifiers);
    case Qt::Key_PageUp:
      return TildeKey(5, modifiers);
    case Qt::Key_PageDown:
      return TildeKey(6, modifiers);
    case Qt::Key_F1:
      return FinalKey('P', true, modifiers);
    case Qt::Key_F2:
      return FinalKey('Q', true, modifiers);
    case Qt::Key_F3:
      return FinalKey('R', true, modifiers);
    case Qt::Key_F4:
      return FinalKey('S', true, modifiers);
    default:
      break;
  }
  if (key.key >= Qt::Key_F5 && key.key <= Qt::Key_F12) {
    // xterm skips 16 and 22, as the VT220's keyboard had gaps there.
    static constexpr std::array<int, 8> kNumbers = {15, 17, 18, 19, 20, 21, 23, 24};
    return TildeKey(kNumbers[static_cast<std::size_t>(key.key - Qt::Key_F5)], modifiers);
  }
  if (modifiers & Qt::AltModifier) return std::nullopt;  // the window's menus
  if (ctrl) {
    const std::optional<char> byte = ControlByte(key.key);
    if (!byte) return std::nullopt;
    return std::string(1, *byte);
  }
  if (key.text.isEmpty()) return std::nullopt;
  // Text a key types is never a control character here: those came as keys above.
  for (const QChar c : key.text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return std::nullopt;
  const QByteArray bytes = EncodeText(key.text, options.encoding);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace ui
