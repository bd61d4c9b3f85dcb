// Looking up the addresses a network port's host stands for: the system's resolver (getaddrinfo),
// in the order it gives, for TCP to the port's number. A literal address is taken as it stands,
// never looked up.
//
// Threads: LookUpHost blocks its caller; LookUpHostWithin runs it on a thread of its own and
// stops waiting at the limit, leaving that thread to end by itself (it touches nothing of the
// caller's once given up).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

#include "platform/network_address.h"
#include "platform/outcome.h"

namespace platform {

// One address as the system's socket calls take it (a sockaddr of the family's kind).
struct SocketAddress {
  int family = 0;
  std::size_t length = 0;
  alignas(8) std::array<std::byte, 128> bytes{};  // a sockaddr_storage's room
};

struct LookupResult {
  std::vector<SocketAddress> addresses;  // at least one when failure is ok
  Outcome failure;
};

// Per system: the resolver's answer, with its own code on failure (NoSuchHost and the like,
// platform/network_failure.h).
LookupResult LookUpHost(const NetworkAddress& address);

// The same, but a resolver that has not answered within `limit` is given up, as TimedOut.
LookupResult LookUpHostWithin(const NetworkAddress& address, std::chrono::milliseconds limit);

}  // namespace platform
