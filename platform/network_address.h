// The names of network serial ports: "rfc2217://host:port" (Telnet with RFC 2217's
// COM-PORT-OPTION, which carries the line settings and modem lines) and "tcp://host:port" (the
// bytes as they are). The host is a name, an IPv4 address, or an IPv6 address in brackets
// ("[::1]", with a zone after '%' where one is needed). Pure: nothing is looked up here.
//
// Threads: none; plain functions on values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class NetworkProtocol : std::uint8_t { Rfc2217, RawTcp };

struct NetworkAddress {
  NetworkProtocol protocol = NetworkProtocol::Rfc2217;
  std::string host;        // without the brackets of an IPv6 address
  bool literal = false;    // the host was an address in brackets, to be taken as a number
  std::uint16_t port = 0;  // 1 to 65535

  bool operator==(const NetworkAddress&) const = default;
};

// True when the name is meant as a network port (it starts with one of the schemes, in any
// case), whether or not the rest is a valid address: such a name never opens a local device.
bool IsNetworkPortName(std::string_view name);

// The address a name gives; none when the name is no network port name or not a valid one.
std::optional<NetworkAddress> ParseNetworkAddress(std::string_view name);

// The name again, as ParseNetworkAddress reads it ("tcp://[::1]:2000").
std::string NetworkPortName(const NetworkAddress& address);

}  // namespace platform
