// Zero-filled memory blocks that one thread allocates and another frees (LocalAlloc/LocalFree):
// the data blocks that notifications and write requests carry. Small blocks come from a pool
// that either thread can return them to cheaply, since one block per received byte is normal.
#pragma once

#include <cstddef>
#include <memory>

namespace platform {

// Null when memory is short.
char* AllocateBlock(std::size_t size);
// The same without the zeros, for a caller that writes every byte of it at once.
char* AllocateRawBlock(std::size_t size);
void FreeBlock(char* block);  // null is ignored

struct BlockDeleter {
  void operator()(char* block) const { FreeBlock(block); }
};
using UniqueBlock = std::unique_ptr<char, BlockDeleter>;

}  // namespace platform
