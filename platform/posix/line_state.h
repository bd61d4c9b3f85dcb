// The device's line state (Windows' DCB) to and from the Linux terminal settings (termios2, which
// carries any baud rate), and what of the state the layer applies by other means: the modem
// lines and the filtering of received bytes. Pure: no device is touched here.
//
// This header brings in the kernel's own termios definitions; a file that includes it must not
// include <termios.h>.
#pragma once

#include <asm/termbits.h>

#include <cstdint>

#include "platform/posix/input_filter.h"
#include "platform/serial_device.h"

namespace platform::posix {

// The raw mode the layer works in: no echo, no line editing, no signals, no output processing,
// no flow control until the line state asks for it, the receiver on, the modem's carrier line
// ignored, and reads that take what there is (the device is non-blocking; the layer keeps its
// own time-outs).
void MakeRaw(termios2& settings);

// Writes the state's baud rate (any rate, through BOTHER), data bits, parity, stop bits, parity
// checking, hardware and XON/XOFF flow control and XON/XOFF characters into `settings`, in raw
// mode. Returns 0, or EINVAL for a state no device can take: a rate of 0, data bits outside 5 to
// 8, an unknown parity or stop-bit code, 1.5 stop bits with 6 to 8 data bits, 2 stop bits with 5.
int ToTermios(const LineState& state, termios2& settings);

// Overwrites the fields of `state` that the terminal settings hold. The caller fills `state`
// with the values remembered from the last write first: they stay where Linux keeps nothing.
void FromTermios(const termios2& settings, LineState& state);

// True when the rate the driver reports after a write is the one asked for, give or take 3%
// (a UART makes its rate by dividing a clock; the nearest divisor is near enough).
bool RateTaken(std::uint32_t asked, std::uint32_t reported);

// The modem lines (TIOCM_* bits) to raise and to drop for the state's DTR and RTS control.
struct ModemLineChange {
  int raise = 0;
  int drop = 0;
  bool operator==(const ModemLineChange&) const = default;
};
ModemLineChange ModemLinesFor(const LineState& state);

// How received bytes are filtered for this state.
InputFilterSettings InputFilterFor(const LineState& state);

}  // namespace platform::posix
