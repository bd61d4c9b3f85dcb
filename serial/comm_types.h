// The engine's vocabulary: integer widths, settings enumerations and notification messages.
#pragma once

#include <cstdint>

namespace serial {

using Cardinal = std::uint32_t;
using Word = std::uint16_t;
using Byte = std::uint8_t;

enum class TParity : Byte { None, Odd, Even, Mark, Space };
enum class TStopBits : Byte { _1, _1_5, _2 };
enum class TByteSize : Byte { _5, _6, _7, _8 };
// The enabling value comes first, so these ordinals are not the device codes.
enum class TDtrControl : Byte { DtrEnable, DtrDisable, DtrHandshake };
enum class TRtsControl : Byte { RtsEnable, RtsDisable, RtsHandshake, RtsTransmissionAvailable };

// Messages the workers post to the component's notification window (WM_USER + 1 to + 5).
inline constexpr std::uint32_t COMM_DATA_RECEIVED = 1025;   // wParam n, lParam block of n + 1
inline constexpr std::uint32_t COMM_RECEIVE_ERROR = 1026;   // lParam the line-error mask
inline constexpr std::uint32_t COMM_REQUEST_HANGUP = 1027;  // a worker met a failure and ended
inline constexpr std::uint32_t COMM_MODEM_STATE = 1028;     // lParam MODEM_*_BIT set
inline constexpr std::uint32_t COMM_SEND_EMPTY = 1029;      // the send queue ran dry
// Internal: the receive worker saw the modem lines change. wParam 0: lParam holds the lines
// (platform::kModem* bits); otherwise the lines could no longer be read: wParam is 1 + the
// Outcome's status, lParam its system code.
inline constexpr std::uint32_t COMM_MODEM_LINES = 1031;
// Thread message to the send worker: wParam n, lParam a block holding the n bytes.
inline constexpr std::uint32_t COMM_WRITE_REQUEST = 1025;

inline constexpr Cardinal MODEM_RING_BIT = 4;
inline constexpr Cardinal MODEM_CARRIER_BIT = 8;

// The line events the receive worker watches: carrier detect, line error, ring.
inline constexpr std::uint32_t kWatchedLineEvents = 0x1A0;

}  // namespace serial
