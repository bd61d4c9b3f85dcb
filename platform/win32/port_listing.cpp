// The serial ports as the registry lists them: the data of every value of a key under
// HKEY_LOCAL_MACHINE (HARDWARE\DEVICEMAP\SERIALCOMM, which the serial drivers fill).
#include "platform/port_listing.h"

#include <array>
#include <cstring>

#include "platform/win32/windows_headers.h"

namespace platform {

namespace {

class RegistryKey {
 public:
  explicit RegistryKey(HKEY key) : key_(key) {}
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey() { RegCloseKey(key_); }
  HKEY get() const { return key_; }

 private:
  HKEY key_;
};

// Value names and port names longer than this are no port names we know; such an entry makes
// the whole listing fail rather than show a cut name.
constexpr DWORD kEntrySize = 256;

}  // namespace

std::string DefaultPortListSource() {
  return "HARDWARE\\DEVICEMAP\\SERIALCOMM";
}

std::optional<std::vector<std::string>> ListPortNames(const std::string& source) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, source.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  const RegistryKey key(opened);

  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    std::array<char, kEntrySize> valueName{};
    std::array<BYTE, kEntrySize> data{};
    DWORD valueNameSize = kEntrySize;
    DWORD dataSize = kEntrySize;
    DWORD type = 0;
    const LSTATUS result = RegEnumValueA(key.get(), index, valueName.data(), &valueNameSize,
                                         nullptr, &type, data.data(), &dataSize);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) return std::nullopt;
    // Text up to its terminating zero; data stored without one ends where its size says.
    const auto* text = reinterpret_cast<const char*>(data.data());
    names.emplace_back(text, strnlen(text, dataSize));
  }
  return names;
}

}  // namespace platform
