// The engine's block pool: zero-filled memory blocks that one thread allocates and another frees
// (as LocalAlloc/LocalFree would): the data blocks that notifications and write requests carry.
// Small blocks come from a pool that either thread can return them to cheaply, since one block
// per received byte is normal; its sizes and batches are tuned to that traffic, which is why it
// is the engine's and not a system service.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace serial {

// Null when memory is short.
char* AllocateBlock(std::size_t size);
// The same without the zeros, for a caller that writes every byte of it at once.
char* AllocateRawBlock(std::size_t size);
// Up to `count` such blocks into `blocks`, for a thread that makes one per byte: one call for a
// run of them. Returns how many it made, fewer than asked only when memory is short.
std::size_t AllocateRawBlocks(std::size_t size, char** blocks, std::size_t count);
void FreeBlock(char* block);  // null is ignored
// Frees `count` blocks (nulls are ignored): one call for a run of them.
void FreeBlocks(char* const* blocks, std::size_t count);

struct BlockDeleter {
  void operator()(char* block) const { FreeBlock(block); }
};
using UniqueBlock = std::unique_ptr<char, BlockDeleter>;

// Owns blocks that are done with and frees them a group at a time, for a thread that is done
// with one per byte; what it still holds goes as it goes out of scope, also on an exception.
class BlocksToFree {
 public:
  BlocksToFree() = default;
  BlocksToFree(const BlocksToFree&) = delete;
  BlocksToFree& operator=(const BlocksToFree&) = delete;
  ~BlocksToFree() { FreeBlocks(blocks_.data(), count_); }

  void Add(char* block) {
    if (count_ == blocks_.size()) {
      FreeBlocks(blocks_.data(), count_);
      count_ = 0;
    }
    blocks_[count_++] = block;
  }

 private:
  std::array<char*, 64> blocks_;
  std::size_t count_ = 0;
};

}  // namespace serial
