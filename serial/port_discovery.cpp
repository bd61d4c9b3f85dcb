// TComm's port discovery: the machine's port names, read once, sorted case-insensitively as
// text, without duplicates; an index selects one of them.
//
// Threads: owner thread only (see comm.h).
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/port_listing.h"
#include "serial/comm.h"

namespace serial {
namespace {

int CompareText(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

Cardinal TComm::CommPortCount() {
  if (PortCount != 0) return PortCount;

  PortList.clear();
  const std::optional<std::vector<std::string>> names =
      platform::ListPortNames(Platform_.PortListSource);
  if (!names) return PortCount;  // the source could not be read: try again next time

  PortCount = static_cast<Cardinal>(names->size());
  for (const std::string& name : *names) {
    const auto place = std::lower_bound(PortList.begin(), PortList.end(), name,
                                        [](const std::string& entry, const std::string& value) {
                                          return CompareText(entry, value) < 0;
                                        });
    if (place != PortList.end() && CompareText(*place, name) == 0) continue;  // duplicate
    PortList.insert(place, name);
  }
  if (!PortList.empty()) CommPortName_ = PortList.front();
  return PortCount;
}

void TComm::SetCommPortIndex(Cardinal Value) {
  if (Value >= PortCount) return;
  // Duplicates make PortCount exceed the entries; an index that names no entry selects nothing.
  if (Value >= PortList.size()) return;
  CommPortIndex_ = Value;
  CommPortName_ = PortList[Value];
}

}  // namespace serial
