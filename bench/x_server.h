// A private X server for a benchmark: Xvfb on the first free display from :90 on, reachable only
// through its local socket, so that the window is drawn by a real X server (QT_QPA_PLATFORM=xcb)
// and what drawing costs that server can be measured beside what the program spends.
//
// Threads: made, read and ended on one thread (the bench's main thread).
#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

class XServer {
 public:
  // Starts the server and waits until it takes connections; throws std::runtime_error when no
  // display was free or the server did not come up.
  XServer();
  ~XServer();  // ends the server and waits for it
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":90" and the like, for DISPLAY.
  const std::string& display() const { return display_; }
  // CPU seconds (user and system) the server has spent since it started.
  double CpuSeconds() const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace bench
