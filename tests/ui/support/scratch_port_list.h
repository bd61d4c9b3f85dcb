// A machine's list of serial ports made up for a test, in the form the window reads on this
// system: on Linux a folder tree (sys/class/tty/<name>/device beside dev/<name>), on Windows a
// registry key standing in for HARDWARE\DEVICEMAP\SERIALCOMM. Source() is what the window's
// PortListSource takes.
#pragma once

#include <QString>
#include <memory>
#include <string>

namespace ui_test {

class ScratchPortList {
 public:
  ScratchPortList();  // a list that can be read and holds no port
  ~ScratchPortList();
  ScratchPortList(const ScratchPortList&) = delete;
  ScratchPortList& operator=(const ScratchPortList&) = delete;

  void Add(const QString& name);
  std::string Source() const;

 private:
  struct Place;
  std::unique_ptr<Place> place_;
};

}  // namespace ui_test
