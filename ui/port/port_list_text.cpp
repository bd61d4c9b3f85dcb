#include "ui/port/port_list_text.h"

#include <algorithm>
#include <vector>

#include "platform/port_listing.h"
#include "ui/port/port_description.h"
#include "ui/port/serial_ports.h"

namespace ui {

std::optional<std::string> PortListText(const std::string& Source,
                                        const LivePorts::Describer& Describe) {
  const std::optional<std::vector<std::string>> names = platform::ListPortNames(Source);
  if (!names) return std::nullopt;
  const QStringList sorted = SortedPortNames(*names);
  qsizetype width = 0;
  for (const QString& name : sorted)
    width = std::max(width, name.size());
  std::string text;
  for (const QString& name : sorted) {
    const QString description = PortDescription(Describe(Source, name.toStdString()));
    QString row = name;
    if (!description.isEmpty()) row = name.leftJustified(width + 2) + description;
    text += row.toStdString() + "\n";
  }
  return text;
}

}  // namespace ui
