// Keeping a window above all others. On Windows the system does it in place (SetWindowPos with
// HWND_TOPMOST), without the hide and show that changing a Qt window's flags costs there (a
// flicker, and the window forgets where it stood). Elsewhere the window manager decides, and the
// window asks through Qt's flag.
#pragma once

#include <cstdint>

namespace platform {

// Puts the native window (an HWND on Windows) above all windows that are not themselves kept on
// top (on), or back among them (off), without moving, sizing or activating it. False where the
// system has no such call or refused it; the caller then uses the toolkit's way.
bool KeepAboveOthers(std::uintptr_t nativeWindow, bool on);

}  // namespace platform
