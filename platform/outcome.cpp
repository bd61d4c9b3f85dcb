/*
 * Words an outcome from its system code if it has one, otherwise from its status.
 */
#include "platform/outcome.h"

namespace platform {

std::string Outcome::Message() const {
  // Tested first, so a nonzero code outranks the status, even Ok.
  if (systemCode != 0) return SystemErrorText(systemCode);
  switch (status) {
    case Status::Ok:
      return "Done";
    case Status::Pending:
      return "Operation in progress";
    case Status::Incomplete:
      return "Operation not finished yet";
    case Status::Aborted:
      return "Operation aborted";
    case Status::InvalidHandle:
      return "Device not open";
    case Status::NotSupported:
      return "Not supported by this device";
    // Shares the final return with any value outside the enumeration.
    case Status::Failed:
      break;
  }
  return "Operation failed";
}

}  // namespace platform
