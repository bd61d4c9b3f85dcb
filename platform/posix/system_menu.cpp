/*
 * Answers for a platform without a system menu: no item is added and no command found.
 */
#include "platform/system_menu.h"

namespace platform {

bool HasSystemMenu() {
  return false;
}

bool AppendSystemMenuItem(std::uintptr_t, std::uint32_t, std::u16string_view) {
  return false;
}

std::optional<std::uint32_t> SystemMenuCommand(const void*) {
  return std::nullopt;
}

}  // namespace platform
