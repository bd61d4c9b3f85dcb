/*
 * Splits a network port name into protocol, host and port by text checks alone, and builds the
 * name again from those parts. Parsing cuts off the scheme, then the host, and both host forms
 * leave the rest starting at the colon before the port, which one shared step reads. A check that
 * fails gives no address at all, never a partly filled one.
 */
#include "platform/network_address.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

struct Scheme {
  std::string_view prefix;
  NetworkProtocol protocol;
};
// NetworkPortName picks these by index, so a change of order must be made there too.
constexpr std::array<Scheme, 2> kSchemes = {{
    {"rfc2217://", NetworkProtocol::Rfc2217},
    {"tcp://", NetworkProtocol::RawTcp},
}};

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The length is compared first because std::equal reads as many characters of text as prefix
  // has.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

const Scheme* SchemeOf(std::string_view name) {
  for (const Scheme& scheme : kSchemes)
    if (StartsWithNoCase(name, scheme.prefix)) return &scheme;
  return nullptr;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsNameCharacter(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
         c == '_';
}

bool IsLiteralCharacter(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

// An IPv6 address with an optional zone ("fe80::1%eth0"); the system checks the rest.
bool IsLiteralHost(std::string_view host) {
  const std::size_t zone = host.find('%');
  const std::string_view address = host.substr(0, zone);
  if (address.find(':') == std::string_view::npos) return false;
  if (!std::all_of(address.begin(), address.end(), IsLiteralCharacter)) return false;
  if (zone == std::string_view::npos) return true;
  const std::string_view name = host.substr(zone + 1);
  return !name.empty() && std::all_of(name.begin(), name.end(), IsNameCharacter);
}

std::optional<std::uint16_t> PortOf(std::string_view digits) {
  // Five digits reach at most 99999, so the sum cannot overflow. Leading zeros count towards the
  // length: "00080" is port 80, "000080" is refused.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  std::uint32_t port = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    port = port * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (port == 0 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

}  // namespace

bool IsNetworkPortName(std::string_view name) {
  return SchemeOf(name) != nullptr;
}

std::optional<NetworkAddress> ParseNetworkAddress(std::string_view name) {
  const Scheme* scheme = SchemeOf(name);
  if (scheme == nullptr) return std::nullopt;
  std::string_view rest = name.substr(scheme->prefix.size());

  NetworkAddress address;
  address.protocol = scheme->protocol;
  std::string_view host;
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // For "[::1]:2000" close is 4, so the host is the three characters "::1" and the rest becomes
    // ":2000".
    host = rest.substr(1, close - 1);
    if (!IsLiteralHost(host)) return std::nullopt;
    address.literal = true;
    rest = rest.substr(close + 1);
    if (!rest.starts_with(':')) return std::nullopt;
  } else {
    // The first colon ends the host, so an IPv6 address without brackets fails: "fe80::1:2000"
    // gives host "fe80" and leaves ":1:2000" as the port, which PortOf refuses.
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    host = rest.substr(0, colon);
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsNameCharacter))
      return std::nullopt;
    rest = rest.substr(colon);
  }
  const std::optional<std::uint16_t> port = PortOf(rest.substr(1));
  if (!port) return std::nullopt;
  address.host = std::string(host);
  address.port = *port;
  return address;
}

std::string NetworkPortName(const NetworkAddress& address) {
  std::string name(address.protocol == NetworkProtocol::Rfc2217 ? kSchemes[0].prefix
                                                                : kSchemes[1].prefix);
  // The brackets go back on by the literal flag, not by looking at the host, so an address built
  // by hand must set it for IPv6.
  name += address.literal ? "[" + address.host + "]" : address.host;
  name += ':';
  name += std::to_string(address.port);
  return name;
}

}  // namespace platform
