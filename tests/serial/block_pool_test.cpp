#include "serial/block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

namespace serial {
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

// Blocks made one at a time, or a run at a time (runs that end in the middle of the thread's
// cache and of a piece, so that both are refilled inside a run).
using MakeBlocks = std::vector<char*> (*)(std::size_t size, int count);
std::vector<char*> OneAtATime(std::size_t size, int count) {
  std::vector<char*> blocks;
  for (int i = 0; i < count; ++i)
    blocks.push_back(AllocateRawBlock(size));
  return blocks;
}
std::vector<char*> InRuns(std::size_t size, int count) {
  std::vector<char*> blocks(static_cast<std::size_t>(count));
  for (std::size_t at = 0; at < blocks.size();) {
    const std::size_t run = std::min<std::size_t>(61, blocks.size() - at);
    if (AllocateRawBlocks(size, blocks.data() + at, run) != run) return {};
    at += run;
  }
  return blocks;
}

TEST(BlockTest, BlocksInUseNeverOverlapAndKeepMallocAlignment) {
  // Small blocks are carved side by side from larger pieces: each must own all of its bytes.
  for (const MakeBlocks make : {&OneAtATime, &InRuns})
    for (std::size_t size : {1u, 10u, 16u, 17u, 63u, 64u, 200u, 256u, 1000u, 1024u, 5000u}) {
      constexpr int kCount = 700;  // more than one piece's worth of blocks of each class
      const std::vector<char*> blocks = make(size, kCount);
      ASSERT_EQ(blocks.size(), std::size_t{kCount});
      for (int i = 0; i < kCount; ++i) {
        char* block = blocks[static_cast<std::size_t>(i)];
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u)
            << "size " << size;
        std::memset(block, i & 0xFF, size);
      }
      for (int i = 0; i < kCount; ++i) {
        for (std::size_t at = 0; at < size; ++at)
          ASSERT_EQ(static_cast<unsigned char>(blocks[i][at]), i & 0xFF)
              << "size " << size << ", block " << i << " at " << at;
        FreeBlock(blocks[i]);
      }
    }
}

TEST(BlockTest, ThreadsThatEndWithCachedBlocksHandThemBackIntact) {
  // Each thread leaves freed blocks in its cache as it ends; a corrupt hand-back would show as a
  // block handed out twice, or one that is no block, in the later rounds.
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
  std::set<char*> distinct;
  for (int i = 0; i < 5000; ++i) {
    again.push_back(AllocateBlock(2));
    ASSERT_EQ(again.back()[0], 0);
    again.back()[0] = 1;
    ASSERT_TRUE(distinct.insert(again.back()).second) << "a block handed out twice";
  }
  for (char* block : again)
    FreeBlock(block);
}

// Blocks freed a group at a time (a flood's received bytes): a group mixes classes, large
// blocks and nulls, and more of them than a thread's cache holds, so that the cache hands
// batches on inside a group. Each must come back as one block, never two at once.
TEST(BlockTest, BlocksFreedInGroupsComeBackOnceEach) {
  const std::size_t sizes[] = {1, 1, 1, 40, 1, 300, 1, 5000, 1, 1};
  constexpr int kCount = 5000;
  const auto sizeOf = [&](int i) { return sizes[static_cast<std::size_t>(i) % std::size(sizes)]; };
  for (int round = 0; round < 2; ++round) {
    std::vector<char*> blocks(kCount);
    std::thread maker([&] {
      for (int i = 0; i < kCount; ++i)
        blocks[i] = i % 97 == 0 ? nullptr : AllocateRawBlock(sizeOf(i));
    });
    maker.join();
    if (round == 0) {
      BlocksToFree done;
      for (char* block : blocks)
        done.Add(block);
    } else {
      FreeBlocks(blocks.data(), blocks.size());
    }
    std::vector<char*> again(kCount);
    std::set<char*> distinct;
    for (int i = 0; i < kCount; ++i) {
      again[i] = AllocateRawBlock(sizeOf(i));
      ASSERT_NE(again[i], nullptr);
      ASSERT_TRUE(distinct.insert(again[i]).second) << "a block handed out twice";
      std::memset(again[i], i & 0xFF, sizeOf(i));
    }
    for (int i = 0; i < kCount; ++i) {
      for (std::size_t at = 0; at < sizeOf(i); ++at)
        ASSERT_EQ(static_cast<unsigned char>(again[i][at]), i & 0xFF) << "block " << i;
      FreeBlock(again[i]);
    }
  }
}

}  // namespace
}  // namespace serial
