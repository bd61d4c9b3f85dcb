// How long the window waits between tries to open a device that came back but will not stay
// open, or will not open yet: 0.2 s, 0.5 s, 1 s, 2 s, then every 5 s. A device that refuses
// opens for a while (another program probes it just after it appears) is soon opened; one that
// hangs up at every open costs a try every few seconds, not a loop.
#pragma once

#include <chrono>

namespace ui {

class ReconnectBackoff {
 public:
  // The pause before the next try, after the tries made so far.
  std::chrono::milliseconds NextPause() const;
  void CountTry() { ++tries_; }
  int Tries() const { return tries_; }
  // A new wait: the pauses start from the shortest again.
  void Reset() { tries_ = 0; }

 private:
  int tries_ = 0;
};

}  // namespace ui
