// LineState is Windows' DCB field for field, and its flag word is the DCB's bit-field word bit
// for bit; these convert between the two.
#pragma once

#include "platform/serial_device.h"
#include "platform/win32/windows_headers.h"

namespace platform::win32 {

DCB ToDcb(const LineState& state);
LineState FromDcb(const DCB& dcb);

}  // namespace platform::win32
