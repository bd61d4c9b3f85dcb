// The block that carries one received chunk from the receive worker to the owner: the bytes,
// the terminating zero that OnReceiveData's buffer has always had, and then the time at which the
// worker's read completed (milliseconds since the Unix epoch), so that a window that shows
// times shows when the bytes came, not when the owner got round to them. The time sits behind
// the zero, outside what the handler is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace serial {

// A block from the pool holding count bytes, the zero and the time; nullptr without memory.
char* MakeReceivedBlock(const char* bytes, std::size_t count, std::int64_t readTime);
// The time kept in a block that MakeReceivedBlock made for count bytes (read for every chunk
// delivered, so inline).
inline std::int64_t ReceivedBlockTime(const char* block, std::size_t count) {
  std::int64_t readTime = 0;
  std::memcpy(&readTime, block + count + 1, sizeof readTime);  // unaligned: copied, not cast
  return readTime;
}

// The system's wall clock in milliseconds since the Unix epoch: the receive worker's default.
std::int64_t WallClockMilliseconds();

}  // namespace serial
