// Under Wine the line is the test line of tools/test-windows.sh: the port's end is the COM port,
// read here with overlapped ReadFile as a program on Windows reads it.
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/device_line.h"
#include "platform/win32/unique_handle.h"
#include "tests/support/peer_device.h"

namespace bench {

bool WriteToLine(test_support::PtyPair& line, const char* data, std::size_t size) {
  while (size > 0) {
    const std::size_t piece = std::min<std::size_t>(size, 64 * 1024);
    if (!line.WriteToSlave(std::string_view(data, piece), std::chrono::seconds(60))) return false;
    data += piece;
    size -= piece;
  }
  return true;
}

void ReadAtPort(test_support::PtyPair& line, std::size_t count, std::size_t perRead) {
  std::string error;
  HANDLE opened = test_support::OpenPeerLine("\\\\.\\" + line.slavePath(), &error);
  if (opened == INVALID_HANDLE_VALUE) throw std::runtime_error(error);
  const platform::win32::UniqueHandle port(opened);
  test_support::LineReader reader(port.get(), static_cast<DWORD>(perRead));
  std::vector<char> buffer(perRead);
  std::size_t got = 0;
  // A read waits at most 100 ms for something; ten seconds of nothing is a line that stopped.
  auto quietSince = std::chrono::steady_clock::now();
  while (got < count) {
    const long n = reader.Read(buffer.data(), static_cast<DWORD>(buffer.size()), 100);
    if (n < 0) throw std::runtime_error("read failed");
    if (n > 0) quietSince = std::chrono::steady_clock::now();
    if (std::chrono::steady_clock::now() - quietSince > std::chrono::seconds(10))
      throw std::runtime_error("the line stopped");
    got += static_cast<std::size_t>(n);
  }
}

}  // namespace bench
