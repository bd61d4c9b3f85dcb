// The system's 8-bit code page: the one the window sends text in and shows received bytes in.
#pragma once

#include <cstdint>

namespace platform {

// Code page numbers as Windows numbers them.
inline constexpr std::uint32_t kCodePageUtf8 = 65001;

// The ANSI code page on Windows (936 on a Chinese system); UTF-8 on Linux.
std::uint32_t SystemCodePage();

// True when the code page has two-byte characters led by a byte of 81h-FEh (GBK, Big5).
bool SystemCodePageIsDoubleByte();

}  // namespace platform
