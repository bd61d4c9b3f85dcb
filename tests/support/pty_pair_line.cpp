// The kernel's termios2 view of the line, which holds any baud rate as a number. Kept apart from
// pty_pair.cpp: the kernel's struct termios clashes with the one of <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "tests/support/pty_pair.h"

namespace test_support {

std::optional<PtyPair::LineSettings> PtyPair::SlaveLineSettings() const {
  // The master's terminal calls act on the slave's settings, so either end will do; the master
  // is there even after the pair released its hold on the slave.
  termios2 line{};
  if (ioctl(master_ >= 0 ? master_ : slaveHold_, TCGETS2, &line) != 0) return std::nullopt;
  LineSettings settings;
  settings.baudRate = line.c_ospeed;
  settings.oddParity = (line.c_cflag & PARODD) != 0;
  settings.stickParity = (line.c_cflag & CMSPAR) != 0;
  settings.twoStopBits = (line.c_cflag & CSTOPB) != 0;
  settings.rtsCts = (line.c_cflag & CRTSCTS) != 0;
  settings.xonXoffOutput = (line.c_iflag & IXON) != 0;
  settings.xonXoffInput = (line.c_iflag & IXOFF) != 0;
  return settings;
}

}  // namespace test_support
