// The one way the Windows implementation includes Winsock: after the system's headers (without
// winsock.h, which WIN32_LEAN_AND_MEAN keeps out), with the TCP extensions of mstcpip.h.
#pragma once

#include "platform/win32/windows_headers.h"

#include <winsock2.h>
#include <ws2tcpip.h>

// Needs the two above first (its types come from them).
#include <mstcpip.h>

#include "platform/outcome.h"

namespace platform::win32 {

// Winsock started once for the process (WSAStartup) and never stopped; the failure to start,
// if any, is the same for every caller.
Outcome StartWinsock();

}  // namespace platform::win32
