// Windows has no XDG_CONFIG_HOME: Qt takes the settings folder from the user's profile. So each
// window test program on Windows switches Qt to its test-mode folders before anything reads
// them, and starts that folder empty, as a fresh folder per program does on Linux.
#include <QDir>
#include <QStandardPaths>

namespace {

const bool kFreshSettingsFolder = [] {
  QStandardPaths::setTestModeEnabled(true);
  QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
       QStringLiteral("/serial-terminal"))
      .removeRecursively();
  return true;
}();

}  // namespace
