// Tells when the machine's serial ports may have changed, so that the port list is read again
// only then, with no polling.
//
// Linux: udev's device events of the "tty" subsystem, and changes of the entries directly in the
// listing source's dev folder (links to pseudo-terminals come and go there without udev). Both
// are gathered behind one descriptor that becomes readable when something happened.
// Windows: the window's WM_DEVICECHANGE messages say when a port arrives or leaves
// (IsPortArrivalOrRemoval); the watch itself follows the listing's registry key, which has a
// wait handle but no descriptor.
//
// Threads: one owner thread uses a watch.
#pragma once

#include <memory>
#include <string>

namespace platform {

class PortWatch {
 public:
  // Watches what ListPortNames(source) reads. A watch that the system refuses (no udev, no
  // folder) watches what it can; Watching() tells whether anything is watched at all.
  explicit PortWatch(const std::string& source);
  ~PortWatch();
  PortWatch(const PortWatch&) = delete;
  PortWatch& operator=(const PortWatch&) = delete;

  bool Watching() const;
  // Readable while changes wait to be taken; -1 where the system has no such descriptor.
  int Descriptor() const;
  // Takes what waits without waiting; true when something changed since the last call.
  bool TakeChanges();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// True when the native message (a MSG on Windows) tells of a serial port that arrived or left;
// always false on Linux, where the watch's descriptor tells.
bool IsPortArrivalOrRemoval(const void* nativeMessage);

}  // namespace platform
