// What a port is on Windows: the friendly name of the ports-class device whose PortName is the
// port's name, as SetupAPI gives it.
#include "platform/port_identity.h"

#include <array>
#include <cstring>

// The system's headers first; the GUIDs are defined where initguid.h comes before devguid.h.
// clang-format off
#include "platform/win32/windows_headers.h"
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>
// clang-format on

namespace platform {
namespace {

class DeviceList {
 public:
  DeviceList()
      : set_(SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT)) {}
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;
  ~DeviceList() {
    if (set_ != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(set_);
  }
  HDEVINFO get() const { return set_; }
  bool valid() const { return set_ != INVALID_HANDLE_VALUE; }

 private:
  HDEVINFO set_;
};

std::string PortNameOf(HDEVINFO set, SP_DEVINFO_DATA& device) {
  HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  std::array<char, 256> data{};
  DWORD size = data.size() - 1;
  DWORD type = 0;
  const LSTATUS result = RegQueryValueExA(key, "PortName", nullptr, &type,
                                          reinterpret_cast<BYTE*>(data.data()), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return {};
  return std::string(data.data(), strnlen(data.data(), size));
}

}  // namespace

PortIdentity DescribePort(const std::string&, const std::string& name) {
  PortIdentity identity;
  const DeviceList devices;
  if (!devices.valid()) return identity;
  for (DWORD index = 0;; ++index) {
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    if (!SetupDiEnumDeviceInfo(devices.get(), index, &device)) break;
    if (PortNameOf(devices.get(), device) != name) continue;
    std::array<char, 512> friendly{};
    DWORD size = 0;
    if (SetupDiGetDeviceRegistryPropertyA(devices.get(), &device, SPDRP_FRIENDLYNAME, nullptr,
                                          reinterpret_cast<BYTE*>(friendly.data()),
                                          friendly.size() - 1, &size))
      identity.friendlyName = std::string(friendly.data(), strnlen(friendly.data(), size));
    break;
  }
  return identity;
}

}  // namespace platform
