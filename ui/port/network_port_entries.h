// The network ports the user added (端口 → 添加网络端口…): each an address that opens as a port
// name ("rfc2217://host:port", "tcp://host:port") and the name the user gave it. Pure: the
// address is checked against platform/network_address.h, nothing is looked up; the settings keep
// the list as text, one entry a line, the address (which holds no blank) then the name:
//
//   tcp://10.0.0.7:4001 Rack 3, board A
//   rfc2217://[::1]:7000
//
// Threads: none; plain functions on values.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ui {

struct NetworkPortEntry {
  QString address;  // as platform::NetworkPortName writes it: what Comm1 opens
  QString name;     // the user's; may be empty
  bool operator==(const NetworkPortEntry&) const = default;
};

using NetworkPortEntries = std::vector<NetworkPortEntry>;

QString NetworkPortEntriesToText(const NetworkPortEntries& Entries);
// Lines that are no valid entry (a changed file, an address that does not parse) are left out,
// and an address given twice is kept once.
NetworkPortEntries NetworkPortEntriesFromText(const QString& Text);

// The address as a port name ("TCP://Host:0400" reads as "tcp://Host:400"), or why it is none,
// in words for the add dialog.
struct CheckedAddress {
  QString address;  // empty when it is none
  QString problem;  // empty when it is one
};
CheckedAddress CheckNetworkAddress(const QString& Typed);

// The entry of an address among the entries; nothing when none is.
std::optional<NetworkPortEntry> FindNetworkPort(const NetworkPortEntries& Entries,
                                                const QString& Address);

}  // namespace ui
