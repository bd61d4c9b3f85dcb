// What the port box says a port is, from what the system knows of it.
#pragma once

#include <QString>

#include "platform/port_identity.h"

namespace ui {

// "伪终端" for a virtual port; a USB device's maker, model and serial number; the system's
// friendly name; empty when nothing is known.
QString PortDescription(const platform::PortIdentity& Identity);

// What the box shows of a chosen port that the list no longer names: what it was, marked.
QString MarkedMissing(const QString& Description);

// Whether two descriptions of ports under different names are one device: the same USB
// serial number or the same /dev/serial/by-id link.
bool SameDevice(const platform::PortIdentity& A, const platform::PortIdentity& B);

}  // namespace ui
