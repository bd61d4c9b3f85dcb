// The machine's serial ports, by the names the user knows them by and OpenSerialDevice takes.
//
// Linux: the tty devices with a driver behind them, as /sys/class/tty shows (8250 ports whose
// UART was never found are left out), that also exist in /dev; and the symbolic links directly
// in /dev that point at pseudo-terminals (virtual ports, as socat makes them). Names come without
// "/dev/". The source is a root folder under which sys/class/tty and dev are looked up ("/" for
// the machine; a test builds a fake tree).
// Windows: the data of the values of a registry key under HKEY_LOCAL_MACHINE, opened read-only.
// The source is the key's path (HARDWARE\DEVICEMAP\SERIALCOMM for the machine).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

std::string DefaultPortListSource();

// In the order the system gives them, unsorted, duplicates kept; nullopt when the source cannot
// be read at all (no such key, no access, an entry that cannot be read).
std::optional<std::vector<std::string>> ListPortNames(const std::string& source);

}  // namespace platform
