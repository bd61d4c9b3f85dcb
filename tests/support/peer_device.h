// The test's end of the Windows test line: the far side of the pseudo-terminal pair that
// tools/test-windows.sh maps into Wine, opened with plain Win32 calls (not the layer under test)
// and played as the device would.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win32/unique_handle.h"
#include "platform/win32/windows_headers.h"

namespace test_support {

// Opens a path as Windows names it, for overlapped I/O, as a raw 8-bit line whose reads return
// at once with what has come (LineReader waits); INVALID_HANDLE_VALUE, with the reason in *error,
// when it cannot.
HANDLE OpenPeerLine(const std::string& path, std::string* error);

// The milliseconds left until `deadline`, 0 once it has passed.
DWORD RemainingMs(std::chrono::steady_clock::time_point deadline);

// One overlapped write, waited for at most limitMs and cancelled after that; the count written,
// or -1 when it failed. A cancelled write that does not end (Wine, now and then) is left to the
// system and counts as having moved nothing.
long WriteOnce(HANDLE line, const void* bytes, DWORD count, DWORD limitMs);

struct LineTransfer;

// Reads a line without ever cancelling a read: under Wine a cancel that meets arriving bytes now
// and then never ends, and those bytes are lost to the reader. Each read takes what has come
// and returns at once; while nothing has, the reader looks again every few milliseconds until
// the caller's limit. A read that the system still holds at the limit stays pending and serves
// the next call; what a read brings beyond what the call asked for waits for the calls after.
//
// Threads: one thread at a time. The line must stay open while the reader lives.
class LineReader {
 public:
  // Each read asks the system for up to readSize bytes.
  explicit LineReader(HANDLE line, DWORD readSize = 64 * 1024);
  ~LineReader();  // cancels the pending read and waits for it to end
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Up to `count` bytes, waiting at most limitMs for the first of them; 0 when none came in
  // time, -1 when the line failed.
  long Read(void* buffer, DWORD count, DWORD limitMs);
  // Throws away whatever is waiting now, read ahead or not, and whatever keeps coming until the
  // line is quiet (left over from an earlier test).
  void Discard();

 private:
  // Starts a read into pending_ (none when the system says at once that nothing is there);
  // false when the line failed.
  bool Start();

  HANDLE line_;
  DWORD readSize_;
  std::unique_ptr<LineTransfer> pending_;
  std::string ahead_;
};

class PeerDevice {
 public:
  // Null (with the reason in *error) when the path cannot be opened.
  static std::unique_ptr<PeerDevice> Open(const std::string& path, std::string* error);
  PeerDevice(const PeerDevice&) = delete;
  PeerDevice& operator=(const PeerDevice&) = delete;

  // Writes every byte, or returns false.
  bool Write(std::string_view bytes);
  // Collects bytes until `count` have come or the deadline has passed; returns what came.
  std::string Read(std::size_t count, std::chrono::milliseconds deadline);
  // Throws away whatever is waiting now and whatever keeps coming until the line is quiet
  // (left over from an earlier test).
  void Discard() { reader_.Discard(); }

  HANDLE line() const { return line_.get(); }

 private:
  explicit PeerDevice(HANDLE line) : line_(line), reader_(line) {}
  platform::win32::UniqueHandle line_;
  LineReader reader_;  // after line_: ends its read before the line closes
};

}  // namespace test_support
