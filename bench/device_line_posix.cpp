/*
 * Plain write() and read() loops over a pseudo-terminal: one feeds the master end, the other
 * empties the slave.
 */
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "bench/device_line.h"

namespace bench {

bool WriteToLine(test_support::PtyPair& line, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(line.master(), data, std::min<std::size_t>(size, 64 * 1024));
    if (n < 0) return false;
    // write() may take less than the piece offered, so the next turn starts after the bytes it
    // took.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void ReadAtPort(test_support::PtyPair& line, std::size_t count, std::size_t perRead) {
  std::vector<char> buffer(perRead);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = read(line.slave(), buffer.data(), buffer.size());
    if (n <= 0) throw std::runtime_error("read failed");
    got += static_cast<std::size_t>(n);
  }
}

}  // namespace bench
