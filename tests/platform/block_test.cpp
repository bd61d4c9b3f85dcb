#include "platform/block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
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

TEST(BlockTest, ThreadsThatEndWithCachedBlocksHandThemBackIntact) {
  // Each thread leaves freed blocks in its cache as it ends; a corrupt hand-back would show as a
  // cycle or a wrong block in the shared lists, which the later rounds walk through.
  for (int round = 0; round < 50; ++round) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([] {
        std::vector<char*> held;
        for (int i = 0; i < 300; ++i)
          held.push_back(AllocateBlock(2));
        for (char* block : held)
          FreeBlock(block);
      });
    for (std::thread& thread : threads)
      thread.join();
  }
  std::vector<char*> again;
  for (int i = 0; i < 5000; ++i) {
    again.push_back(AllocateBlock(2));
    ASSERT_EQ(again.back()[0], 0);
    again.back()[0] = 1;
  }
  for (char* block : again)
    FreeBlock(block);
}

}  // namespace
}  // namespace platform
