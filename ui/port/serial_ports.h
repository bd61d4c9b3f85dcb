// The machine's serial ports, as the port box lists them.
#pragma once

#include <QStringList>
#include <string>
#include <vector>

namespace ui {

// Replaces Strings with the ports that the listing Source names (platform/port_listing.h),
// sorted; when the source cannot be read, Strings is left as it was.
void ListSerialPorts(QStringList& Strings, const std::string& Source);

// Sorted as text without regard to case, so COM10 comes before COM2; duplicates are kept.
QStringList SortedPortNames(const std::vector<std::string>& Names);

}  // namespace ui
