// Which programs hold a serial port open, where the system lets us see it, so that a user whose
// open failed because the port is in use learns whom to ask.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PortHolder {
  long pid = 0;
  std::string program;  // the process's own short name; empty when it cannot be read

  bool operator==(const PortHolder&) const = default;
};

// Where the processes are looked up: "/proc" on Linux; unused on Windows.
std::string DefaultProcessRoot();

// The processes under processRoot with a descriptor open on the device that the port name
// means (the same device, by whatever path it was opened), in ascending pid order. Processes
// we may not look into are left out. Windows: none is known, the list is empty.
std::vector<PortHolder> FindPortHolders(std::string_view portName,
                                        const std::string& processRoot = DefaultProcessRoot());

}  // namespace platform
