// The test's end of the serial line: the far side of the pseudo-terminal, opened with plain
// Win32 calls (not the layer under test) and played as the device would.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win32/windows_headers.h"

namespace platform::test {

class PeerDevice {
 public:
  // Opens a path as Windows names it; null (with the reason in *error) when it cannot.
  static std::unique_ptr<PeerDevice> Open(const std::string& path, std::string* error);
  ~PeerDevice();
  PeerDevice(const PeerDevice&) = delete;
  PeerDevice& operator=(const PeerDevice&) = delete;

  // Writes every byte, or returns false.
  bool Write(std::string_view bytes);
  // Collects bytes until `count` have come or the deadline has passed; returns what came.
  std::string Read(std::size_t count, std::chrono::milliseconds deadline);
  // Throws away whatever is waiting now (left over from an earlier test).
  void Discard();

 private:
  PeerDevice(HANDLE handle, HANDLE event) : handle_(handle), event_(event) {}
  // One overlapped transfer, waited for at most `limit`; the count transferred, or -1.
  long Transfer(bool reading, void* buffer, DWORD count, DWORD limitMs);

  HANDLE handle_;
  HANDLE event_;
};

}  // namespace platform::test
