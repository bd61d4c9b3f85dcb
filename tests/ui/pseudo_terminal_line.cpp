// The kernel's termios2 view of the line, which holds any baud rate as a number. Kept apart
// from <termios.h>, whose struct termios clashes with the kernel's.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <system_error>

#include "tests/ui/pseudo_terminal.h"

namespace ui_test {
namespace {

termios2 LineOf(int fd) {
  termios2 line{};
  if (ioctl(fd, TCGETS2, &line) != 0) {
    throw std::system_error(errno, std::generic_category(), "TCGETS2");
  }
  return line;
}

}  // namespace

unsigned PseudoTerminal::OutputBaudRate() const {
  return LineOf(slave_).c_ospeed;
}

bool PseudoTerminal::TwoStopBits() const {
  return (LineOf(slave_).c_cflag & CSTOPB) != 0;
}

}  // namespace ui_test
