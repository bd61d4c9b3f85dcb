/*
 * Opens a pty pair and owns both descriptors; the master can be closed early, the slave stays open
 * until destruction.
 */
#include "tests/ui/pseudo_terminal.h"

#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ui_test {

PseudoTerminal::PseudoTerminal() {
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    throw std::system_error(errno, std::generic_category(), "openpty");
  }
  slavePath_ = name;
}

PseudoTerminal::~PseudoTerminal() {
  CloseMaster();
  if (slave_ >= 0) close(slave_);
}

void PseudoTerminal::CloseMaster() {
  if (master_ >= 0) close(master_);
  // With -1 here, the destructor's repeat call closes nothing.
  master_ = -1;
}

void PseudoTerminal::HoldExclusively() {
  // LOCK_NB makes a conflicting lock throw at once instead of blocking.
  if (flock(slave_, LOCK_EX | LOCK_NB) != 0) {
    throw std::system_error(errno, std::generic_category(), "flock");
  }
}

}  // namespace ui_test
