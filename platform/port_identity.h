// What a serial port is, beyond its name: what the port list shows beside the name, and what
// tells the same device again when it comes back under another name.
#pragma once

#include <string>

namespace platform {

struct PortIdentity {
  bool pseudoTerminal = false;  // a link to a pseudo-terminal: a virtual port
  // A USB device's own words (Linux: udev's properties); empty where unknown.
  std::string vendor;
  std::string model;
  std::string serialNumber;
  std::string byIdLink;      // Linux: its link under /dev/serial/by-id, the full path
  std::string friendlyName;  // Windows: the name the device manager shows

  bool operator==(const PortIdentity&) const = default;
};

// The port `name` as ListPortNames(source) gave it. Where nothing is known, every field is
// empty. Linux: a link under the source's dev folder that points at a pseudo-terminal is one;
// udev is asked about the machine's own ports only (source "/"). Windows: SetupAPI's ports
// class; the source is not used.
PortIdentity DescribePort(const std::string& source, const std::string& name);

}  // namespace platform
