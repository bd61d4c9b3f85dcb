// The window as the send tests use it: over an empty port tree, its port box holding the given
// device, shown and active; and waiting for what a device received.
#pragma once

#include <QString>
#include <QTest>
#include <memory>
#include <string>

#include "tests/ui/support/drained_device.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/window/frm_main.h"

namespace ui_test {

class SendWindow {
 public:
  SendWindow();  // an empty port tree for every window made
  // A window whose port box offers portPath, picked as the user picks it; the port is closed.
  // The platform's port tree and settings file are this object's.
  std::unique_ptr<ui::TFrmMain> Make(const std::string& portPath,
                                     ui::TFrmMainPlatform platform = {}) const;
  // The same, with the port opened by its button.
  std::unique_ptr<ui::TFrmMain> MakeOpen(const std::string& portPath) const;
  // The windows made keep their added options in a scratch file of this object's: a window made
  // after another starts with what that one chose, as after a restart. Forgetting them starts
  // the next window with the defaults.
  QString SettingsFile() const;
  void ForgetSettings() const;

 private:
  ScratchFolder ports_;
};

// Waits (seconds, while the event loop runs) until the device has received `size` bytes; then
// gives all it received, so that the caller can compare it whole (more than expected shows).
std::string ReceivedWhenAtLeast(const DrainedDevice& device, std::size_t size);

// Proves that nothing reached the device before: sends a marker text through Comm1 and waits
// for it; everything the device received up to it comes back, the marker left out.
std::string ReceivedBeforeMarker(ui::TFrmMain& window, const DrainedDevice& device);

}  // namespace ui_test
