/*
 * Converts the user's network ports between a list and line-based text, and checks a typed
 * address. Kept lines and typed input both pass through PortNameOf, which gives one normal
 * spelling, so addresses can be compared as plain strings. Reading drops bad or repeated lines
 * silently, whereas CheckNetworkAddress answers with a reason to show.
 */
#include "ui/port/network_port_entries.h"
#include "ui/kit/words.h"

#include <QStringList>
#include <string>

#include "platform/network_address.h"

namespace ui {
namespace {

// What a line of the kept text or the dialog's field means as a port name.
std::optional<QString> PortNameOf(const QString& Text) {
  const std::string typed = Text.trimmed().toStdString();
  const std::optional<platform::NetworkAddress> address = platform::ParseNetworkAddress(typed);
  if (!address) return std::nullopt;
  return QString::fromStdString(platform::NetworkPortName(*address));
}

}  // namespace

QString NetworkPortEntriesToText(const NetworkPortEntries& Entries) {
  QStringList lines;
  for (const NetworkPortEntry& entry : Entries) {
    // A name keeps to its line: a line break the user pasted into it becomes a blank.
    QString name = entry.name;
    // Without this a pasted name would be split into two lines, and the second would be read back
    // as an entry of its own. A "\r\n" pair becomes two blanks.
    name.replace(u'\n', u' ').replace(u'\r', u' ');
    lines.append(name.isEmpty() ? entry.address : entry.address + u' ' + name);
  }
  return lines.join(u'\n');
}

NetworkPortEntries NetworkPortEntriesFromText(const QString& Text) {
  NetworkPortEntries entries;
  for (const QString& line : Text.split(u'\n', Qt::SkipEmptyParts)) {
    const qsizetype blank = line.indexOf(u' ');
    const std::optional<QString> address = PortNameOf(line.left(blank));
    // The comparison uses the normal spelling, and the first of two equal addresses keeps its
    // name.
    if (!address || FindNetworkPort(entries, *address)) continue;
    entries.push_back({*address, blank < 0 ? QString() : line.mid(blank + 1).trimmed()});
  }
  return entries;
}

CheckedAddress CheckNetworkAddress(const QString& Typed) {
  const QString trimmed = Typed.trimmed();
  if (trimmed.isEmpty()) return {{}, Words::tr("请输入地址，例如 tcp://192.168.1.20:4001")};
  // Checked before the full parse so that a missing scheme gets its own message, not the general
  // one below.
  if (!platform::IsNetworkPortName(trimmed.toStdString()))
    return {{}, Words::tr("地址要以 rfc2217:// 或 tcp:// 开头，例如 rfc2217://192.168.1.20:7000")};
  if (const std::optional<QString> address = PortNameOf(trimmed)) return {*address, {}};
  return {{},
          Words::tr("地址无效：应为 rfc2217://主机:端口 或 tcp://主机:端口，端口为 1–65535，"
                    "IPv6 地址写在方括号里（tcp://[::1]:4001）")};
}

// An exact comparison, so Address has to be in the spelling PortNameOf gives. The result is a copy
// and stays valid when the list changes.
std::optional<NetworkPortEntry> FindNetworkPort(const NetworkPortEntries& Entries,
                                                const QString& Address) {
  for (const NetworkPortEntry& entry : Entries)
    if (entry.address == Address) return entry;
  return std::nullopt;
}

}  // namespace ui
