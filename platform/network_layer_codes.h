// The layer's own codes for the network failures that no system has a code of: the same on
// every system, as offsets from a base that each system sets clear of its own codes
// (platform/posix/network_codes.h, platform/win32/network_codes.h).
//
// Threads: none; plain functions on values.
#pragma once

#include <optional>
#include <string>

#include "platform/network_failure.h"
#include "platform/outcome.h"

namespace platform {

// The words of the layer's code `code` above `base`; none for any other code.
std::optional<std::string> LayerCodeText(int code, int base);
// Which failure the layer's code is (None for any other code).
NetworkFailure LayerFailureOf(int code, int base);
// The outcome of a failure that has a layer's code, with that code; none for the others.
std::optional<Outcome> LayerOutcome(NetworkFailure failure, int base);

}  // namespace platform
