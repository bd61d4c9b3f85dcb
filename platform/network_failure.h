// What went wrong with a network port, in the terms its users know: the connection refused, no
// such host, no answer in time, closed by the server. Each system's own codes map onto these in
// one place (platform/posix/network_failure.cpp, platform/win32/network_failure.cpp); where a
// system has no code of its own for one (a server that closed the connection, a port setting the
// server refused), the layer has one, with words of its own (Outcome::Message).
//
// Threads: none; plain functions on values.
#pragma once

#include <cstdint>

#include "platform/outcome.h"

namespace platform {

enum class NetworkFailure : std::uint8_t {
  None,            // no failure of a network port's
  Refused,         // nothing takes connections at that address and port
  NoSuchHost,      // the name is known to no name server
  TimedOut,        // no answer in time: while connecting, or a peer that went silent
  Unreachable,     // no way to the host or its network
  Reset,           // the connection was broken off (reset or aborted)
  ClosedByServer,  // the server ended the connection
  BadAddress,      // not rfc2217://host:port or tcp://host:port
  SettingRefused,  // the server set another value than the one asked for
  NotCarried,      // a setting RFC 2217 has no command for (a rate of 0, 9 data bits)
  NoAnswer,        // the server never answered a port setting
  NoPortControl,   // the server does not let us set its serial port (no COM-PORT-OPTION)
  NoLineControl,   // a raw TCP port: no line settings, no modem lines
};

// Which of these an outcome is (None for any other).
NetworkFailure NetworkFailureOf(const Outcome& outcome);

// An outcome of one of these, with this system's code for it (Failed; NotSupported for
// NoPortControl and NoLineControl, as a device without modem lines answers).
Outcome NetworkOutcome(NetworkFailure failure);

}  // namespace platform
