// The block that carries one received chunk from the receive worker to the owner: the bytes,
// the terminating zero that OnReceiveData's buffer has always had, and then the time at which the
// worker's read completed (milliseconds since the Unix epoch), so that a window that shows
// times shows when the bytes came, not when the owner got round to them. The time sits behind
// the zero, outside what the handler is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "serial/block_pool.h"

namespace serial {

// The size of the block that carries count bytes.
constexpr std::size_t ReceivedBlockSize(std::size_t count) {
  return count + 1 + sizeof(std::int64_t);
}

// Writes count bytes, the zero and the time into a block of ReceivedBlockSize(count) bytes (the
// pool's raw blocks: every byte is written, so zeros would only be written over). Done for every
// received byte, so inline.
inline void FillReceivedBlock(char* block, const char* bytes, std::size_t count,
                              std::int64_t readTime) {
  if (count == 1) {
    block[0] = bytes[0];  // a byte per chunk is the common case: no call for it
  } else if (count != 0) {
    std::memcpy(block, bytes, count);
  }
  block[count] = '\0';
  std::memcpy(block + count + 1, &readTime, sizeof readTime);  // unaligned: copied, not cast
}

// A block from the pool holding count bytes, the zero and the time; nullptr without memory.
inline char* MakeReceivedBlock(const char* bytes, std::size_t count, std::int64_t readTime) {
  char* block = serial::AllocateRawBlock(ReceivedBlockSize(count));
  if (block) FillReceivedBlock(block, bytes, count, readTime);
  return block;
}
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
