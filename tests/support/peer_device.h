// The test's end of the Windows test line: the far side of the pseudo-terminal pair that
// tools/test-windows.sh maps into Wine, opened with plain Win32 calls (not the layer under test)
// and played as the device would.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win32/windows_headers.h"

namespace test_support {

// Opens a path as Windows names it, for overlapped I/O, as a raw 8-bit line whose reads return
// as soon as something has come (or after 100 ms); INVALID_HANDLE_VALUE, with the reason in
// *error, when it cannot.
HANDLE OpenPeerLine(const std::string& path, std::string* error);

// One overlapped transfer, waited for at most limitMs and cancelled after that; the count
// transferred, or -1 when it failed. A cancelled transfer that does not end (Wine, now and then)
// is left to the system and counts as having moved nothing.
long TransferOnce(HANDLE line, bool reading, void* buffer, DWORD count, DWORD limitMs);

class PeerDevice {
 public:
  // Null (with the reason in *error) when the path cannot be opened.
  static std::unique_ptr<PeerDevice> Open(const std::string& path, std::string* error);
  ~PeerDevice() { CloseHandle(line_); }
  PeerDevice(const PeerDevice&) = delete;
  PeerDevice& operator=(const PeerDevice&) = delete;

  // Writes every byte, or returns false.
  bool Write(std::string_view bytes);
  // Collects bytes until `count` have come or the deadline has passed; returns what came.
  std::string Read(std::size_t count, std::chrono::milliseconds deadline);
  // Throws away whatever is waiting now and whatever keeps coming until the line is quiet
  // (left over from an earlier test).
  void Discard();

  HANDLE line() const { return line_; }

 private:
  explicit PeerDevice(HANDLE line) : line_(line) {}
  HANDLE line_;
};

}  // namespace test_support
