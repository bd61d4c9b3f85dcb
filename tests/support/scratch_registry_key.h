// A registry key of a test's own under HKLM\Software, standing in for HARDWARE\DEVICEMAP\SERIALCOMM
// where the code under test takes the key to read as a parameter. The key is made when asked for
// or with its first value (so a test can also read a key that does not exist yet), and removed
// with everything in it when the object goes.
#pragma once

#include <string>

#include "platform/win32/windows_headers.h"

namespace test_support {

class ScratchRegistryKey {
 public:
  // `purpose` keeps the keys of different tests apart; the process id keeps runs apart.
  explicit ScratchRegistryKey(const std::string& purpose);
  ~ScratchRegistryKey();
  ScratchRegistryKey(const ScratchRegistryKey&) = delete;
  ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;

  // Below HKEY_LOCAL_MACHINE.
  const std::string& path() const { return path_; }
  // False when the key cannot be made.
  bool Make();
  // Writes a string value, making the key first if need be; false when either fails.
  bool AddString(const std::string& name, const std::string& data);

 private:
  std::string path_;
  HKEY key_ = nullptr;
};

}  // namespace test_support
