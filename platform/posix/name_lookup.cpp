#include "platform/name_lookup.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/posix/network_codes.h"

namespace platform {

LookupResult LookUpHost(const NetworkAddress& address) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = AI_NUMERICSERV | (address.literal ? AI_NUMERICHOST : 0);
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.port);
  const int failure = getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
  if (failure != 0) {
    const int code = failure == EAI_SYSTEM ? errno : posix::ResolverCode(failure);
    return {{}, Outcome::Of(Status::Failed, code)};
  }
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, freeaddrinfo);

  LookupResult result;
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    SocketAddress one;
    if (entry->ai_addrlen > one.bytes.size()) continue;
    one.family = entry->ai_family;
    one.length = entry->ai_addrlen;
    std::memcpy(one.bytes.data(), entry->ai_addr, entry->ai_addrlen);
    result.addresses.push_back(one);
  }
  if (result.addresses.empty())
    result.failure = Outcome::Of(Status::Failed, posix::ResolverCode(EAI_NODATA));
  return result;
}

}  // namespace platform
