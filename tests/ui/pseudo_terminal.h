// A pseudo-terminal for a test to play the device: the window opens the slave by its path, the
// test holds the master (the device's side) and a slave descriptor of its own to look at the
// line settings the window's port got.
#pragma once

#include <string>

namespace ui_test {

class PseudoTerminal {
 public:
  PseudoTerminal();  // throws std::system_error when the system has none to give
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  // The device goes away: whoever has the slave open sees a hang-up.
  void CloseMaster();
  // Another program holds the port, with the lock that serial programs on Linux take.
  void HoldExclusively();

  // The line as the kernel holds it now (pseudo_terminal_line.cpp).
  unsigned OutputBaudRate() const;
  bool TwoStopBits() const;

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

}  // namespace ui_test
