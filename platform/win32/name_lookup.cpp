/*
 * Turns a host and port into the socket addresses a connection can try, in the order the resolver
 * gives them. Winsock is started first, then the resolver's list is copied into the result and
 * freed on return.
 */
#include "platform/name_lookup.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/win32/socket_headers.h"

namespace platform {

LookupResult LookUpHost(const NetworkAddress& address) {
  if (const Outcome started = win32::StartWinsock(); !started.ok()) return {{}, started};
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  // A literal address is only parsed, so no name query goes out for it.
  hints.ai_flags = address.literal ? AI_NUMERICHOST : 0;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.port);
  // getaddrinfo returns Winsock's own code (WSAHOST_NOT_FOUND, ...), which FormatMessage knows.
  const int failure = getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
  if (failure != 0) return {{}, Outcome::Of(Status::Failed, failure)};
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, freeaddrinfo);

  LookupResult result;
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    SocketAddress one;
    // An address longer than the fixed room is passed over, not cut.
    if (entry->ai_addrlen > one.bytes.size()) continue;
    one.family = entry->ai_family;
    one.length = entry->ai_addrlen;
    std::memcpy(one.bytes.data(), entry->ai_addr, entry->ai_addrlen);
    result.addresses.push_back(one);
  }
  // Success therefore means at least one address; NetworkFailureOf reads this code as NoSuchHost.
  if (result.addresses.empty()) result.failure = Outcome::Of(Status::Failed, WSANO_DATA);
  return result;
}

}  // namespace platform
