// The layer's own codes for network ports on Windows, for what the system has no code of
// (platform/network_failure.h). They carry the bit that Windows leaves to applications
// (bit 29), so that no system code is ever taken for one.
//
// Threads: none; constants and plain functions.
#pragma once

#include <optional>
#include <string>

namespace platform::win32 {

// The layer's own codes (platform/network_layer_codes.h) lie above this.
inline constexpr int kLayerCodeBase = 0x20004E00;

// The words for one of these codes; none for any other code.
std::optional<std::string> NetworkCodeText(int code);

}  // namespace platform::win32
