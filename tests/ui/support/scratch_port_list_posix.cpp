/*
 * Plays the port list as a folder tree, which the window reads through the root path that Source
 * returns.
 */
#include "tests/ui/support/scratch_folder.h"
#include "tests/ui/support/scratch_port_list.h"

namespace ui_test {

struct ScratchPortList::Place {
  ScratchFolder root;
};

ScratchPortList::ScratchPortList() : place_(std::make_unique<Place>()) {
  place_->root.MakeFolder("sys/class/tty");
  place_->root.MakeFolder("dev");
}

ScratchPortList::~ScratchPortList() = default;

// "ttyS0" makes the folder sys/class/tty/ttyS0/device and the file dev/ttyS0.
void ScratchPortList::Add(const QString& name) {
  place_->root.MakeFolder(QStringLiteral("sys/class/tty/%1/device").arg(name));
  place_->root.MakeFile(QStringLiteral("dev/%1").arg(name));
}

std::string ScratchPortList::Source() const {
  return place_->root.PathText();
}

}  // namespace ui_test
