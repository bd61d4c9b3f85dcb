#include "serial/received_block.h"

#include <chrono>
#include <cstring>

#include "platform/block.h"

namespace serial {

char* MakeReceivedBlock(const char* bytes, std::size_t count, std::int64_t readTime) {
  char* block = platform::AllocateBlock(count + 1 + sizeof readTime);
  if (!block) return nullptr;
  if (count != 0) std::memcpy(block, bytes, count);
  block[count] = '\0';
  std::memcpy(block + count + 1, &readTime, sizeof readTime);  // unaligned: copied, not cast
  return block;
}

std::int64_t ReceivedBlockTime(const char* block, std::size_t count) {
  std::int64_t readTime = 0;
  std::memcpy(&readTime, block + count + 1, sizeof readTime);
  return readTime;
}

std::int64_t WallClockMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace serial
