// The one way the Windows implementation includes the system's headers, so every file sees the
// same definitions (no min/max macros, the Vista-and-later calls such as CancelIoEx).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
