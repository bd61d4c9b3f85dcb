#include <cstring>
#include <string>

#include "platform/outcome.h"

namespace platform {

std::string SystemErrorText(int systemCode) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not be in buffer.
  return strerror_r(systemCode, buffer, sizeof buffer);
}

}  // namespace platform
