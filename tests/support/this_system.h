// What a test needs to know about the system it runs on, so that one test body serves both
// builds (per system: this_system_posix.cpp, this_system_win32.cpp).
#pragma once

namespace test_support {

// True in the Windows build (whose tests run under Wine).
bool RunningOnWindows();
// True under Wine, which lacks some of Windows' code pages (8.0: GB18030).
bool RunningUnderWine();

// System error codes of the same meaning on both systems, for tables of failures that a
// scripted device reports with the system's own code.
int IoErrorCode();       // EIO; ERROR_IO_DEVICE
int AccessDeniedCode();  // EACCES; ERROR_ACCESS_DENIED

}  // namespace test_support
