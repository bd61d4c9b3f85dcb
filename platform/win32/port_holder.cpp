// Windows does not tell which process holds a serial port open.
#include "platform/port_holder.h"

namespace platform {

std::string DefaultProcessRoot() {
  return {};
}

std::vector<PortHolder> FindPortHolders(std::string_view, const std::string&) {
  return {};
}

}  // namespace platform
