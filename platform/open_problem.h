// Why a serial device could not be opened, in the terms a user can act on, from the system's
// own answer (which only the system's half can read), and the group that owns a device where
// the system grants access to serial devices by group.
#pragma once

#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace platform {

enum class OpenProblem {
  Other,         // nothing more to say than the system's words
  NoPermission,  // the user may not open the device
  InUse,         // another program holds it
  NotFound,      // there is no such device (any more)
};

OpenProblem ClassifyOpenFailure(const Outcome& failure);

// True when an open port's operation failed because the device went away (a USB adapter
// pulled, a virtual port's far end gone), so that it may come back; false for the failures
// that waiting would not mend (access lost, a driver's error). Listed: whether the port list
// still names the port. A port it no longer names has gone, whatever the failure said (drivers
// answer an unplug in many words); one it still names has gone only when the failure says so,
// since the list may not show the loss yet.
bool IsDeviceGone(const Outcome& failure, bool listed);

// The name of the group that owns the port's device (Linux: "dialout" on Debian), empty where
// the system has no such rule or the device cannot be looked at.
std::string DeviceGroup(std::string_view portName);

}  // namespace platform
