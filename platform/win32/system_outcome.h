// Turning a Win32 error code into the layer's vocabulary. Every Windows file of the layer goes
// through here, so one code always means the same thing.
#pragma once

#include "platform/outcome.h"
#include "platform/win32/windows_headers.h"

namespace platform::win32 {

// ERROR_HANDLES_CLOSED is what Wine reports for an operation still pending when its handle is
// closed; to the caller that is the same as a closed port.
Outcome OutcomeOfSystemCode(DWORD code);

// The outcome of the call that just failed (GetLastError). A failed call that left no code is
// still a failure, never a success.
inline Outcome LastErrorOutcome() {
  const DWORD code = GetLastError();
  return code == ERROR_SUCCESS ? Outcome::Of(Status::Failed) : OutcomeOfSystemCode(code);
}

}  // namespace platform::win32
