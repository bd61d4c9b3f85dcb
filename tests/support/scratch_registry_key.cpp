/*
 * Gives a test its own registry key, whose tree is deleted both before and after use, while
 * creation waits for Make.
 */
#include "tests/support/scratch_registry_key.h"

namespace test_support {

ScratchRegistryKey::ScratchRegistryKey(const std::string& purpose)
    : path_("Software\\SerialTerminalTests\\" + purpose + std::to_string(GetCurrentProcessId())) {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, path_.c_str());  // left over from a run that crashed
}

ScratchRegistryKey::~ScratchRegistryKey() {
  if (key_ != nullptr) RegCloseKey(key_);
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, path_.c_str());
}

bool ScratchRegistryKey::Make() {
  // An open handle is reused, so repeated calls create the key once.
  return key_ != nullptr ||
         RegCreateKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                         &key_, nullptr) == ERROR_SUCCESS;
}

bool ScratchRegistryKey::AddString(const std::string& name, const std::string& data) {
  // The size counts the terminating zero, as REG_SZ data should: "COM5" is stored as 5 bytes.
  return Make() &&
         RegSetValueExA(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace test_support
