// What the throughput benchmarks share: the bytes they send, their checksum, and plain blocking
// loops that write or read a descriptor whole.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace bench {

// Every byte value, 0xFF among them, in a pattern that repeats only every 256 bytes.
inline std::vector<char> Payload(std::size_t size) {
  std::vector<char> data(size);
  for (std::size_t i = 0; i < size; ++i)
    data[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  return data;
}

inline std::uint64_t Sum(const char* data, std::size_t size) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < size; ++i)
    sum += static_cast<unsigned char>(data[i]);
  return sum;
}

inline void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, std::min<std::size_t>(size, 64 * 1024));
    if (n < 0) throw std::runtime_error("write failed");
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// The checksum of the `size` bytes read.
inline std::uint64_t ReadAll(int fd, std::size_t size) {
  std::vector<char> buffer(64 * 1024);
  std::uint64_t sum = 0;
  while (size > 0) {
    const ssize_t n = read(fd, buffer.data(), std::min(buffer.size(), size));
    if (n <= 0) throw std::runtime_error("read failed");
    sum += Sum(buffer.data(), static_cast<std::size_t>(n));
    size -= static_cast<std::size_t>(n);
  }
  return sum;
}

}  // namespace bench
