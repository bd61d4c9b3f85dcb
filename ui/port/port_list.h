// The port list as reconnecting looks at it: which ports the box lists, whether the system
// lists a port now, and what a port is. LivePorts is the window's; a test scripts its own.
//
// Threads: main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/port_identity.h"

namespace ui {

class PortList {
 public:
  // The ports the box lists as last read, without a chosen port it keeps though it is gone.
  virtual QStringList Listed() const = 0;
  // Whether the system's list names the port, read now; nothing when it cannot be read.
  virtual std::optional<bool> ListsNow(const QString& Name) const = 0;
  // What the port is, asked of the system now.
  virtual platform::PortIdentity Describe(const QString& Name) const = 0;

 protected:
  ~PortList() = default;
};

}  // namespace ui
