// The layer's line state (Windows' DCB) as COM-PORT-OPTION commands for the server's port, and
// the server's answers back into the state. Pure: no connection is touched here.
//
// Flow control follows what the Linux layer does with its UART: CTS output flow or RTS
// handshake is hardware flow, XON/XOFF is asked per direction. RFC 2217's flow values 1 to 3
// are for output or both ways, 14 to 16 for input alone, so the input's value is sent only when
// it differs from the output's. DTR and RTS follow their control: on or off; handshake and
// toggle leave the line to the server. DSR output flow and DSR sensitivity have no command.
//
// Threads: none; plain functions on values.
#pragma once

#include <vector>

#include "platform/com_port_option.h"
#include "platform/serial_device.h"

namespace platform {

// Appends the commands that give the server's port `state`: rate, data size, parity and stop
// size (in the order RFC 2217 recommends), then flow control, DTR and RTS. False, with nothing
// appended, for a state no command can carry: a rate of 0 (which would ask instead), data bits
// outside 5 to 8, a parity or stop-bit code the layer does not define.
bool AppendComPortCommandsFor(const LineState& state, std::vector<ComPortCommand>& out);

// The same, but only the commands whose value differs between `current` and `wanted`.
bool AppendComPortCommandsForChange(const LineState& current, const LineState& wanted,
                                    std::vector<ComPortCommand>& out);

// Writes what the server says it has set into `state`: the rate, data size, parity or stop
// bits. Answers of other settings, and values the layer cannot hold, leave it as it is.
void ApplyComPortAnswer(const ComPortCommand& answer, LineState& state);

}  // namespace platform
