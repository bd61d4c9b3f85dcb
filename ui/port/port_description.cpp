/*
 * Puts a port's identity into words and compares two identities. PortDescription takes the first
 * source that has something to say: the virtual-port flag, then the friendly name, then the parts
 * of the USB identity that are known.
 */
#include "ui/port/port_description.h"
#include "ui/kit/words.h"

#include <QStringList>

namespace ui {

QString PortDescription(const platform::PortIdentity& Identity) {
  if (Identity.pseudoTerminal) return Words::tr("伪终端");
  if (!Identity.friendlyName.empty()) return QString::fromStdString(Identity.friendlyName);
  QStringList words;
  for (const std::string* field : {&Identity.vendor, &Identity.model})
    if (!field->empty()) words.append(QString::fromStdString(*field));
  // With only a model "X1" and serial number "42" the result is "X1 S/N 42".
  if (!Identity.serialNumber.empty())
    words.append(QStringLiteral("S/N %1").arg(QString::fromStdString(Identity.serialNumber)));
  return words.join(u' ');
}

QString MarkedMissing(const QString& Description) {
  const QString mark = Words::tr("（已拔出）");
  return Description.isEmpty() ? mark : Description + u' ' + mark;
}

bool SameDevice(const platform::PortIdentity& A, const platform::PortIdentity& B) {
  // An empty field proves nothing: two devices without serial numbers must not match on that.
  if (!A.serialNumber.empty() && A.serialNumber == B.serialNumber) return true;
  return !A.byIdLink.empty() && A.byIdLink == B.byIdLink;
}

}  // namespace ui
