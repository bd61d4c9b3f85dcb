// The window's system menu (the menu of the title bar's icon on Windows). On Linux the window
// manager owns that menu: there is none to append to, and the window offers its items elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// True where the program can add items to its windows' system menus.
bool HasSystemMenu();

// Appends a separator and then the item (id, text) to the system menu of the native window
// (an HWND on Windows). False where there is no system menu or the system refused.
bool AppendSystemMenuItem(std::uintptr_t nativeWindow, std::uint32_t id, std::u16string_view text);

// The command code of a system-menu command (WM_SYSCOMMAND's wParam) when the native message is
// one, for a window's native-event hook; otherwise nothing.
std::optional<std::uint32_t> SystemMenuCommand(const void* nativeMessage);

}  // namespace platform
