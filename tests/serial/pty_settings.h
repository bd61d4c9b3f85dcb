// What the kernel holds as a pseudo-terminal's line settings, read through its master (the
// master's terminal calls act on the slave's settings).
#pragma once

#include <cstdint>
#include <optional>

namespace serial_test {

struct PtySettings {
  std::uint32_t baudRate = 0;  // the output rate
  bool twoStopBits = false;
};

std::optional<PtySettings> ReadPtySettings(int master);

}  // namespace serial_test
