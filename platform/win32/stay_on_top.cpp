/*
 * Moves a window into or out of the topmost band.
 */
#include "platform/stay_on_top.h"

#include "platform/win32/windows_headers.h"

namespace platform {

bool KeepAboveOthers(std::uintptr_t nativeWindow, bool on) {
  const HWND window = reinterpret_cast<HWND>(nativeWindow);
  if (!IsWindow(window)) return false;
  // The four zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE.
  return SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != 0;
}

}  // namespace platform
