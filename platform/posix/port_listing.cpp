// The machine's serial ports on Linux: the terminal devices with a driver behind them, as
// /sys/class/tty shows them, that exist in /dev, and the symbolic links in /dev that point at
// pseudo-terminals (virtual ports, as socat makes them).
#include "platform/port_listing.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// An 8250-style port whose UART was never found reports type 0 (PORT_UNKNOWN): a ghost that
// cannot be opened usefully.
bool IsGhostUart(const fs::path& ttyEntry) {
  std::ifstream typeFile(ttyEntry / "type");
  std::string type;
  return typeFile && std::getline(typeFile, type) && type == "0";
}

bool IsRealPort(const fs::path& ttyEntry, const fs::path& dev) {
  return Exists(ttyEntry / "device") && !IsGhostUart(ttyEntry) && Exists(dev / ttyEntry.filename());
}

// A link straight in /dev whose target is a pseudo-terminal, /dev/pts/N (relative targets
// count from /dev). The multiplexer /dev/pts/ptmx is no port.
bool IsVirtualPort(const fs::directory_entry& entry, const fs::path& dev) {
  std::error_code error;
  if (!entry.is_symlink(error)) return false;
  fs::path target = fs::read_symlink(entry.path(), error);
  if (error) return false;
  if (target.is_relative()) target = dev / target;
  target = target.lexically_normal();
  return target.parent_path().filename() == "pts" && target.filename() != "ptmx" && Exists(target);
}

}  // namespace

std::string DefaultPortListSource() {
  return "/";
}

std::optional<std::vector<std::string>> ListPortNames(const std::string& source) {
  const fs::path root(source);
  const fs::path ttyClass = root / "sys" / "class" / "tty";
  const fs::path dev = root / "dev";

  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator ttys(ttyClass, error);
  if (error) return std::nullopt;
  for (; ttys != fs::directory_iterator(); ttys.increment(error)) {
    if (error) return std::nullopt;
    if (IsRealPort(ttys->path(), dev)) names.push_back(ttys->path().filename().string());
  }
  if (error) return std::nullopt;

  // /dev unreadable: no virtual ports, but the real ones stand.
  fs::directory_iterator devEntries(dev, error);
  for (; !error && devEntries != fs::directory_iterator(); devEntries.increment(error)) {
    if (IsVirtualPort(*devEntries, dev)) names.push_back(devEntries->path().filename().string());
  }
  return names;
}

}  // namespace platform
