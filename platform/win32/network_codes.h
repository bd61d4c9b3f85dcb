// The layer's own codes for network ports on Windows, for what the system has no code of
// (platform/network_failure.h). They carry the bit that Windows leaves to applications
// (bit 29), so that no system code is ever taken for one.
//
// Threads: none; constants and plain functions.
#pragma once

#include <optional>
#include <string>

namespace platform::win32 {

inline constexpr int kLayerCodeBase = 0x20004E00;
inline constexpr int kClosedByServerCode = kLayerCodeBase + 1;
inline constexpr int kBadAddressCode = kLayerCodeBase + 2;
inline constexpr int kSettingRefusedCode = kLayerCodeBase + 3;
inline constexpr int kNoAnswerCode = kLayerCodeBase + 4;
inline constexpr int kNoPortControlCode = kLayerCodeBase + 5;
inline constexpr int kNoLineControlCode = kLayerCodeBase + 6;
inline constexpr int kNotCarriedCode = kLayerCodeBase + 7;

// The words for one of these codes; none for any other code.
std::optional<std::string> NetworkCodeText(int code);

}  // namespace platform::win32
