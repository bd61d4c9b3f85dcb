/*
 * Sorts Win32 error codes into the layer's Status values.
 */
#include "platform/win32/system_outcome.h"

namespace platform::win32 {

namespace {
// ERROR_HANDLES_CLOSED; MinGW's winerror.h does not name it.
constexpr DWORD kErrorHandlesClosed = 676;
}  // namespace

Outcome OutcomeOfSystemCode(DWORD code) {
  // Codes without a case below stay Failed: ERROR_ACCESS_DENIED gives Failed with code 5.
  Status status = Status::Failed;
  switch (code) {
    case ERROR_SUCCESS:
      status = Status::Ok;
      break;
    case ERROR_IO_PENDING:
      status = Status::Pending;
      break;
    case ERROR_IO_INCOMPLETE:
      status = Status::Incomplete;
      break;
    case ERROR_OPERATION_ABORTED:
      status = Status::Aborted;
      break;
    case ERROR_INVALID_HANDLE:
    case kErrorHandlesClosed:
      status = Status::InvalidHandle;
      break;
    case ERROR_NOT_SUPPORTED:
      status = Status::NotSupported;
      break;
    default:
      break;
  }
  // The raw code goes along with every status, so codes that share one, such as 6 and 676 under
  // InvalidHandle, are passed on unchanged.
  return Outcome::Of(status, static_cast<int>(code));
}

}  // namespace platform::win32
