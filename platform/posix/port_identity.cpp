// What a port is on Linux: a link to a pseudo-terminal, or a device udev knows, with the USB
// vendor, model and serial number from its properties.
#include "platform/port_identity.h"

#include <libudev.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct UdevDeleter {
  void operator()(udev* handle) const { udev_unref(handle); }
  void operator()(udev_device* device) const { udev_device_unref(device); }
};

bool LinksToPseudoTerminal(const fs::path& dev, const std::string& name) {
  std::error_code error;
  fs::path target = fs::read_symlink(dev / name, error);
  if (error) return false;
  if (target.is_relative()) target = dev / target;
  return target.lexically_normal().parent_path().filename() == "pts";
}

std::string Property(udev_device* device, const char* key) {
  const char* value = udev_device_get_property_value(device, key);
  return value ? value : std::string();
}

// The database's name is the readable one; the device's own (with '_' for blanks) otherwise.
std::string Either(udev_device* device, const char* preferred, const char* fallback) {
  std::string value = Property(device, preferred);
  return value.empty() ? Property(device, fallback) : value;
}

std::string ByIdLink(const std::string& links) {
  constexpr std::string_view kById = "/dev/serial/by-id/";
  std::size_t start = 0;
  while (start < links.size()) {
    std::size_t end = links.find(' ', start);
    if (end == std::string::npos) end = links.size();
    const std::string_view link(links.data() + start, end - start);
    if (link.starts_with(kById)) return std::string(link);
    start = end + 1;
  }
  return {};
}

}  // namespace

PortIdentity DescribePort(const std::string& source, const std::string& name) {
  PortIdentity identity;
  if (LinksToPseudoTerminal(fs::path(source) / "dev", name)) {
    identity.pseudoTerminal = true;
    return identity;
  }
  // A fake tree's names are no devices of this machine.
  if (fs::path(source).lexically_normal() != fs::path("/")) return identity;
  const std::unique_ptr<udev, UdevDeleter> context(udev_new());
  if (!context) return identity;
  const std::unique_ptr<udev_device, UdevDeleter> device(
      udev_device_new_from_subsystem_sysname(context.get(), "tty", name.c_str()));
  if (!device) return identity;
  identity.vendor = Either(device.get(), "ID_VENDOR_FROM_DATABASE", "ID_VENDOR");
  identity.model = Either(device.get(), "ID_MODEL_FROM_DATABASE", "ID_MODEL");
  identity.serialNumber = Property(device.get(), "ID_SERIAL_SHORT");
  identity.byIdLink = ByIdLink(Property(device.get(), "DEVLINKS"));
  return identity;
}

}  // namespace platform
