// The codes that network ports' outcomes carry on Linux beyond errno: the resolver's failures
// (getaddrinfo's EAI_* values, which are no errno values) and the layer's own, for what the
// system has no code of (platform/network_failure.h). Both lie above every errno value.
//
// Threads: none; constants and plain functions.
#pragma once

#include <optional>
#include <string>

namespace platform::posix {

// The layer's own codes (platform/network_layer_codes.h) lie above this.
inline constexpr int kLayerCodeBase = 0x10000;

inline constexpr int kResolverCodeBase = 0x20000;
// getaddrinfo's codes are negative in glibc; a code made from one is above the base.
inline int ResolverCode(int gaiError) {
  return kResolverCodeBase + (gaiError < 0 ? -gaiError : gaiError);
}

// The words for one of these codes; none for any other code (an errno value).
std::optional<std::string> NetworkCodeText(int code);

}  // namespace platform::posix
