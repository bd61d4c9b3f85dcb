#include <cerrno>
#include <cstring>
#include <string>

#include "platform/outcome.h"

namespace platform {

std::string SystemErrorText(int systemCode) {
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
