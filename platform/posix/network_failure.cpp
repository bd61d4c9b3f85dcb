// Linux's codes for network failures (errno, and getaddrinfo's through network_codes.h), and
// the layer's own codes with their words.
#include "platform/network_failure.h"

#include <netdb.h>

#include <cerrno>

#include "platform/posix/network_codes.h"

namespace platform {

namespace posix {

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
      break;
  }
  if (code > kResolverCodeBase && code < kResolverCodeBase + 0x100)
    return gai_strerror(-(code - kResolverCodeBase));
  return std::nullopt;
}

}  // namespace posix

NetworkFailure NetworkFailureOf(const Outcome& outcome) {
  switch (outcome.systemCode) {
    case ECONNREFUSED:
      return NetworkFailure::Refused;
    case ETIMEDOUT:
      return NetworkFailure::TimedOut;
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
    case ENETDOWN:
      return NetworkFailure::Unreachable;
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE:
      return NetworkFailure::Reset;
    case posix::kClosedByServerCode:
      return NetworkFailure::ClosedByServer;
    case posix::kBadAddressCode:
      return NetworkFailure::BadAddress;
    case posix::kSettingRefusedCode:
      return NetworkFailure::SettingRefused;
    case posix::kNoAnswerCode:
      return NetworkFailure::NoAnswer;
    case posix::kNoPortControlCode:
      return NetworkFailure::NoPortControl;
    case posix::kNoLineControlCode:
      return NetworkFailure::NoLineControl;
    case posix::kNotCarriedCode:
      return NetworkFailure::NotCarried;
    case posix::kResolverCodeBase - EAI_NONAME:
    case posix::kResolverCodeBase - EAI_NODATA:
    case posix::kResolverCodeBase - EAI_ADDRFAMILY:
      return NetworkFailure::NoSuchHost;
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
      code = ECONNREFUSED;
      break;
    case NetworkFailure::NoSuchHost:
      code = posix::ResolverCode(EAI_NONAME);
      break;
    case NetworkFailure::TimedOut:
      code = ETIMEDOUT;
      break;
    case NetworkFailure::Unreachable:
      code = EHOSTUNREACH;
      break;
    case NetworkFailure::Reset:
      code = ECONNRESET;
      break;
    case NetworkFailure::ClosedByServer:
      code = posix::kClosedByServerCode;
      break;
    case NetworkFailure::BadAddress:
      code = posix::kBadAddressCode;
      break;
    case NetworkFailure::SettingRefused:
      code = posix::kSettingRefusedCode;
      break;
    case NetworkFailure::NotCarried:
      code = posix::kNotCarriedCode;
      break;
    case NetworkFailure::NoAnswer:
      code = posix::kNoAnswerCode;
      break;
    case NetworkFailure::NoPortControl:
      code = posix::kNoPortControlCode;
      status = Status::NotSupported;
      break;
    case NetworkFailure::NoLineControl:
      code = posix::kNoLineControlCode;
      status = Status::NotSupported;
      break;
  }
  return Outcome::Of(status, code);
}

}  // namespace platform
