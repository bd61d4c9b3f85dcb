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
// Up to `count` such blocks into `blocks`, for a thread that makes one per byte: one call for a
// run of them. Returns how many it made, fewer than asked only when memory is short.
std::size_t AllocateRawBlocks(std::size_t size, char** blocks, std::size_t count);
void FreeBlock(char* block);  // null is ignored

struct BlockDeleter {
  void operator()(char* block) const { FreeBlock(block); }
};
using UniqueBlock = std::unique_ptr<char, BlockDeleter>;

}  // namespace platform
