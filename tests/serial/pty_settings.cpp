// Kept apart because the kernel's termios2 definitions clash with <termios.h>.
#include "tests/serial/pty_settings.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace serial_test {

std::optional<PtySettings> ReadPtySettings(int master) {
  termios2 settings{};
  if (ioctl(master, TCGETS2, &settings) != 0) return std::nullopt;
  PtySettings result;
  result.baudRate = settings.c_ospeed;
  result.twoStopBits = (settings.c_cflag & CSTOPB) != 0;
  return result;
}

}  // namespace serial_test
