// Windows' codes for network failures (Winsock's WSA* codes, which FormatMessage knows), and the
// layer's own codes with their words.
#include "platform/network_failure.h"

#include "platform/network_layer_codes.h"
#include "platform/win32/network_codes.h"
#include "platform/win32/socket_headers.h"

namespace platform {

namespace win32 {

std::optional<std::string> NetworkCodeText(int code) {
  return LayerCodeText(code, kLayerCodeBase);
}

}  // namespace win32

// Goes by the system code alone, not the status. Related codes fall together, so the way back
// through NetworkOutcome may give another code: WSAENETDOWN becomes Unreachable, which becomes
// WSAEHOSTUNREACH.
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
    // The name exists but has no usable address; LookUpHost also reports this when no entry fits.
    case WSANO_DATA:
      return NetworkFailure::NoSuchHost;
    default:
      return LayerFailureOf(outcome.systemCode, win32::kLayerCodeBase);
  }
}

// Picks one representative Winsock code per kind, each of which NetworkFailureOf maps back to the
// same kind.
Outcome NetworkOutcome(NetworkFailure failure) {
  int code = 0;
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
    default:
      // Kinds without a Winsock code, such as ClosedByServer, take one of the layer's own. The
      // result is dereferenced unchecked, so a new kind needs either a case above or a layer code.
      return *LayerOutcome(failure, win32::kLayerCodeBase);
  }
  return Outcome::Of(Status::Failed, code);
}

}  // namespace platform
