// Windows' codes for network failures (Winsock's WSA* codes, which FormatMessage knows), and the
// layer's own codes with their words.
#include "platform/network_failure.h"

#include "platform/win32/network_codes.h"
#include "platform/win32/socket_headers.h"

namespace platform {

namespace win32 {

std::optional<std::string> NetworkCodeText(int code) {
  switch (code) {
    case kClosedByServerCode:
      return "Connection closed by the server";
    case kBadAddressCode:
      return "Not a network port (rfc2217://host:port or tcp://host:port)";
    case kSettingRefusedCode:
      return "The server set another value";
    case kNoAnswerCode:
      return "No answer from the server";
    case kNoPortControlCode:
      return "The server does not let the serial port be set";
    case kNoLineControlCode:
      return "No line settings or modem lines over raw TCP";
    case kNotCarriedCode:
      return "RFC 2217 has no command for this setting";
    default:
      return std::nullopt;
  }
}

}  // namespace win32

NetworkFailure NetworkFailureOf(const Outcome& outcome) {
  switch (outcome.systemCode) {
    case WSAECONNREFUSED:
      return NetworkFailure::Refused;
    case WSAETIMEDOUT:
      return NetworkFailure::TimedOut;
    case WSAEHOSTUNREACH:
    case WSAENETUNREACH:
    case WSAEHOSTDOWN:
    case WSAENETDOWN:
      return NetworkFailure::Unreachable;
    case WSAECONNRESET:
    case WSAECONNABORTED:
    case WSAENETRESET:
      return NetworkFailure::Reset;
    case WSAHOST_NOT_FOUND:
    case WSANO_DATA:
      return NetworkFailure::NoSuchHost;
    case win32::kClosedByServerCode:
      return NetworkFailure::ClosedByServer;
    case win32::kBadAddressCode:
      return NetworkFailure::BadAddress;
    case win32::kSettingRefusedCode:
      return NetworkFailure::SettingRefused;
    case win32::kNoAnswerCode:
      return NetworkFailure::NoAnswer;
    case win32::kNoPortControlCode:
      return NetworkFailure::NoPortControl;
    case win32::kNoLineControlCode:
      return NetworkFailure::NoLineControl;
    case win32::kNotCarriedCode:
      return NetworkFailure::NotCarried;
    default:
      return NetworkFailure::None;
  }
}

Outcome NetworkOutcome(NetworkFailure failure) {
  int code = 0;
  Status status = Status::Failed;
  switch (failure) {
    case NetworkFailure::None:
      return Outcome::Success();
    case NetworkFailure::Refused:
      code = WSAECONNREFUSED;
      break;
    case NetworkFailure::NoSuchHost:
      code = WSAHOST_NOT_FOUND;
      break;
    case NetworkFailure::TimedOut:
      code = WSAETIMEDOUT;
      break;
    case NetworkFailure::Unreachable:
      code = WSAEHOSTUNREACH;
      break;
    case NetworkFailure::Reset:
      code = WSAECONNRESET;
      break;
    case NetworkFailure::ClosedByServer:
      code = win32::kClosedByServerCode;
      break;
    case NetworkFailure::BadAddress:
      code = win32::kBadAddressCode;
      break;
    case NetworkFailure::SettingRefused:
      code = win32::kSettingRefusedCode;
      break;
    case NetworkFailure::NotCarried:
      code = win32::kNotCarriedCode;
      break;
    case NetworkFailure::NoAnswer:
      code = win32::kNoAnswerCode;
      break;
    case NetworkFailure::NoPortControl:
      code = win32::kNoPortControlCode;
      status = Status::NotSupported;
      break;
    case NetworkFailure::NoLineControl:
      code = win32::kNoLineControlCode;
      status = Status::NotSupported;
      break;
  }
  return Outcome::Of(status, code);
}

}  // namespace platform
