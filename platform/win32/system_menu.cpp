#include "platform/system_menu.h"

#include <string>

#include "platform/win32/windows_headers.h"

namespace platform {

bool HasSystemMenu() {
  return true;
}

bool AppendSystemMenuItem(std::uintptr_t nativeWindow, std::uint32_t id, std::u16string_view text) {
  // FALSE asks for the window's own, modifiable copy of the menu.
  HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(nativeWindow), FALSE);
  if (!menu) return false;
  // The wide call, so the item's text does not depend on the system's code page.
  const std::wstring item(text.begin(), text.end());
  const bool separator = AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) != 0;
  const bool added = AppendMenuW(menu, MF_STRING, id, item.c_str()) != 0;
  return separator && added;
}

std::optional<std::uint32_t> SystemMenuCommand(const void* nativeMessage) {
  const auto* message = static_cast<const MSG*>(nativeMessage);
  if (!message || message->message != WM_SYSCOMMAND) return std::nullopt;
  return static_cast<std::uint32_t>(message->wParam);
}

}  // namespace platform
