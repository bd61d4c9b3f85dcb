#include "serial/received_block.h"

#include <chrono>
#include <cstring>

#include "platform/block.h"

namespace serial {

char* MakeReceivedBlock(const char* bytes, std::size_t count, std::int64_t readTime) {
  // Every byte is written below, so the pool's zeros would only be written over.
  char* block = platform::AllocateRawBlock(count + 1 + sizeof readTime);
  if (!block) return nullptr;
  if (count == 1) {
    block[0] = bytes[0];  // a byte per chunk is the common case: no call for it
  } else if (count != 0) {
    std::memcpy(block, bytes, count);
  }
  block[count] = '\0';
  std::memcpy(block + count + 1, &readTime, sizeof readTime);  // unaligned: copied, not cast
  return block;
}

std::int64_t WallClockMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace serial
