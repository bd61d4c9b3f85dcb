#include <cerrno>
#include <cstring>
#include <string>

#include "platform/outcome.h"
#include "platform/posix/network_codes.h"

namespace platform {

std::string SystemErrorText(int systemCode) {
  // The resolver's and the layer's own codes of network ports, which strerror does not know.
  if (std::optional<std::string> text = posix::NetworkCodeText(systemCode)) return *text;
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not be in buffer.
  return strerror_r(systemCode, buffer, sizeof buffer);
}

Outcome Outcome::OutOfMemory() {
  return Of(Status::Failed, ENOMEM);
}

// The code this layer gives a device that has hung up (serial_device.h).
Outcome Outcome::DeviceGone() {
  return Of(Status::Failed, ENODEV);
}

}  // namespace platform
