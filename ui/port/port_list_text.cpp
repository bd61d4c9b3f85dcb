/*
 * Lists the system's ports and then the added network ports as aligned text. Rows are collected
 * first, because the column width depends on the longest name among them.
 */
#include "ui/port/port_list_text.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/port_listing.h"
#include "ui/port/port_description.h"
#include "ui/port/serial_ports.h"

namespace ui {

std::optional<std::string> PortListText(const std::string& Source,
                                        const LivePorts::Describer& Describe,
                                        const NetworkPortEntries& Added) {
  const std::optional<std::vector<std::string>> names = platform::ListPortNames(Source);
  // An unreadable list gives nothing, while a readable one without ports gives an empty string if
  // Added is empty too.
  if (!names) return std::nullopt;
  std::vector<std::pair<QString, QString>> rows;  // name, what it is
  const QStringList sorted = SortedPortNames(*names);
  for (const QString& name : sorted)
    rows.emplace_back(name, PortDescription(Describe(Source, name.toStdString())));
  // An address that the system's list already names is not repeated.
  for (const NetworkPortEntry& entry : Added)
    if (!sorted.contains(entry.address)) rows.emplace_back(entry.address, entry.name);
  qsizetype width = 0;
  for (const auto& row : rows)
    width = std::max(width, row.first.size());
  std::string text;
  for (const auto& [name, description] : rows) {
    // With names of 4 and 12 characters, both descriptions start after 14. A row without a
    // description gets no trailing blanks.
    const QString row = description.isEmpty() ? name : name.leftJustified(width + 2) + description;
    text += row.toStdString() + "\n";
  }
  return text;
}

}  // namespace ui
