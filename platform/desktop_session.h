// Whether this process can reach a desktop to show a window on. On Linux a window needs an X
// server or a Wayland compositor, which a desktop session names in the environment (DISPLAY,
// WAYLAND_DISPLAY); a login over ssh without forwarding, or a service, has neither. Windows
// always has its desktop.
#pragma once

namespace platform {

bool HasDesktopSession();

}  // namespace platform
