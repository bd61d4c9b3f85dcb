/*
 * Converts the port names a listing source yields to Qt strings and sorts them for display.
 */
#include "ui/port/serial_ports.h"

#include <algorithm>

#include "platform/port_listing.h"

namespace ui {

QStringList SortedPortNames(const std::vector<std::string>& Names) {
  QStringList sorted;
  sorted.reserve(static_cast<qsizetype>(Names.size()));
  for (const std::string& name : Names)
    sorted.append(QString::fromStdString(name));
  // Names differing only in case compare equal; the stable sort keeps them in the source's order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  return sorted;
}

void ListSerialPorts(QStringList& Strings, const std::string& Source) {
  const std::optional<std::vector<std::string>> names = platform::ListPortNames(Source);
  if (!names) return;
  Strings = SortedPortNames(*names);
}

}  // namespace ui
