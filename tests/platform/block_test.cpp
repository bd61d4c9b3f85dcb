#include "platform/block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(BlockTest, BlocksOfEverySizeComeZeroFilled) {
  for (std::size_t size : {1u, 2u, 16u, 17u, 64u, 65u, 1024u, 1025u, 70000u}) {
    // Dirty a block of the same size first, so a reused block would show old bytes.
    char* dirty = AllocateBlock(size);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xAB, size);
    FreeBlock(dirty);
    char* block = AllocateBlock(size);
    ASSERT_NE(block, nullptr);
    for (std::size_t i = 0; i < size; ++i)
      ASSERT_EQ(block[i], 0) << "size " << size << " at " << i;
    FreeBlock(block);
  }
  FreeBlock(nullptr);
}

TEST(BlockTest, BlocksMadeOnOneThreadAreFreedOnAnother) {
  constexpr int kCount = 200000;
  std::vector<char*> blocks(kCount);
  std::thread maker([&] {
    for (int i = 0; i < kCount; ++i) {
      blocks[i] = AllocateBlock(2);
      blocks[i][0] = static_cast<char>(i);
    }
  });
  maker.join();
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(blocks[i][0], static_cast<char>(i));
    ASSERT_EQ(blocks[i][1], 0);
    FreeBlock(blocks[i]);
  }
  // The freed blocks serve the next round, made on yet another thread.
  std::thread again([] {
    for (int i = 0; i < kCount; ++i)
      FreeBlock(AllocateBlock(2));
  });
  again.join();
}

}  // namespace
}  // namespace platform
