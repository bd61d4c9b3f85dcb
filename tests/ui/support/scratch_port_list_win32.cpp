#include <stdexcept>

#include "tests/support/scratch_registry_key.h"
#include "tests/ui/support/scratch_port_list.h"

namespace ui_test {

struct ScratchPortList::Place {
  test_support::ScratchRegistryKey key{"port list"};
  int count = 0;
};

ScratchPortList::ScratchPortList() : place_(std::make_unique<Place>()) {
  if (!place_->key.Make()) throw std::runtime_error("cannot make the scratch registry key");
}

ScratchPortList::~ScratchPortList() = default;

void ScratchPortList::Add(const QString& name) {
  // As the serial drivers write them: a device's name, and the port's name as its data.
  const std::string device = "\\Device\\Serial" + std::to_string(place_->count++);
  if (!place_->key.AddString(device, name.toStdString()))
    throw std::runtime_error("cannot write to the scratch registry key");
}

std::string ScratchPortList::Source() const {
  return place_->key.path();
}

}  // namespace ui_test
