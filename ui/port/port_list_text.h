// The machine's serial ports as text, for the command line's --list: one port a line, its name
// as the port box shows it and, after it, what the box says the port is.
//
// Threads: any; it reads the system's list and asks the describer.
#pragma once

#include <optional>
#include <string>

#include "ui/port/live_ports.h"
#include "ui/port/network_port_entries.h"

namespace ui {

// The ports that the listing Source names (platform/port_listing.h), sorted as the box sorts
// them, then the network ports the user added (with the names given them), as the box lists
// them, in UTF-8 with a newline after each; nothing when the list cannot be read.
std::optional<std::string> PortListText(const std::string& Source,
                                        const LivePorts::Describer& Describe,
                                        const NetworkPortEntries& Added = {});

}  // namespace ui
