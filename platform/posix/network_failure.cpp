// Linux's codes for network failures (errno, and getaddrinfo's through network_codes.h), and
// the layer's own codes with their words.
#include "platform/network_failure.h"

#include <netdb.h>

#include <cerrno>

#include "platform/network_layer_codes.h"
#include "platform/posix/network_codes.h"

namespace platform {

namespace posix {

// The layer's own codes are tried first, then the resolver's. A resolver code is the base minus
// getaddrinfo's value, which is negative in glibc, so it lies above the base: EAI_NONAME, -2, is
// kept as base + 2 and negated again for gai_strerror. A code in neither range gives nullopt.
std::optional<std::string> NetworkCodeText(int code) {
  if (std::optional<std::string> own = LayerCodeText(code, kLayerCodeBase)) return own;
  if (code > kResolverCodeBase && code < kResolverCodeBase + 0x100)
    return gai_strerror(-(code - kResolverCodeBase));
  return std::nullopt;
}

}  // namespace posix

// Only systemCode decides here; the status is not looked at. Codes that are neither errno nor
// resolver cases go on to LayerFailureOf.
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
    case posix::kResolverCodeBase - EAI_NONAME:
    case posix::kResolverCodeBase - EAI_NODATA:
    case posix::kResolverCodeBase - EAI_ADDRFAMILY:
      return NetworkFailure::NoSuchHost;
    default:
      return LayerFailureOf(outcome.systemCode, posix::kLayerCodeBase);
  }
}

// The way back from NetworkFailureOf, with one code standing for each group: ENETUNREACH reads as
// Unreachable, but Unreachable is written as EHOSTUNREACH.
Outcome NetworkOutcome(NetworkFailure failure) {
  int code = 0;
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
    default:
      return *LayerOutcome(failure, posix::kLayerCodeBase);
  }
  return Outcome::Of(Status::Failed, code);
}

}  // namespace platform
