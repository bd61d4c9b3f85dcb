// The block pool alone, as a flood of single bytes uses it: one thread makes blocks of 10 bytes
// (a byte, its terminating zero and the read time, as the receive worker does for each byte) and
// writes them; it hands them in runs of 256 (the worker's posts per wake-up) to the main thread,
// which reads each one and frees it, as the window's thread does. Millions of blocks a second,
// each of a few runs; the two threads' caches and the shared lists are all in play.
//
//   build/bench/block_pool [millions of blocks [runs]]     (default: 20, 5)
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "serial/block_pool.h"

namespace {

constexpr std::size_t kRun = 256;    // blocks handed over at once
constexpr std::size_t kRuns = 1024;  // runs that may wait to be taken, as a bounded queue does

struct Handover {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t made = 0;   // runs filled by the maker
  std::size_t taken = 0;  // runs emptied by the taker
  std::array<std::array<char*, kRun>, kRuns> runs{};
};

// Blocks a second, in millions; the checksum keeps the reads from being optimised away.
double OneRun(std::size_t blocks, std::uint64_t& checksum) {
  auto handover = std::make_unique<Handover>();
  Handover& h = *handover;
  const std::size_t runs = blocks / kRun;
  const auto start = std::chrono::steady_clock::now();
  std::thread maker([&h, runs] {
    for (std::size_t r = 0; r < runs; ++r) {
      {
        std::unique_lock lock(h.mutex);
        h.changed.wait(lock, [&h] { return h.made - h.taken < kRuns; });
      }
      auto& run = h.runs[r % kRuns];
      for (std::size_t i = 0; i < kRun; ++i) {
        char* block = serial::AllocateRawBlock(10);
        if (!block) std::abort();
        const std::int64_t time = static_cast<std::int64_t>(r * kRun + i);
        block[0] = static_cast<char>(i);
        block[1] = '\0';
        std::memcpy(block + 2, &time, sizeof time);
        run[i] = block;
      }
      std::lock_guard lock(h.mutex);
      ++h.made;
      h.changed.notify_all();
    }
  });
  for (std::size_t r = 0; r < runs; ++r) {
    {
      std::unique_lock lock(h.mutex);
      h.changed.wait(lock, [&h, r] { return h.made > r; });
    }
    for (char* block : h.runs[r % kRuns]) {
      std::int64_t time = 0;
      std::memcpy(&time, block + 2, sizeof time);
      checksum += static_cast<unsigned char>(block[0]) + static_cast<std::uint64_t>(time);
      serial::FreeBlock(block);
    }
    std::lock_guard lock(h.mutex);
    ++h.taken;
    h.changed.notify_all();
  }
  maker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return static_cast<double>(runs * kRun) / seconds / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const double millions = argc > 1 ? std::atof(argv[1]) : 20;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  if (millions <= 0 || runs <= 0) {
    std::fprintf(stderr, "usage: block_pool [millions of blocks [runs]]\n");
    return 2;
  }
  const auto blocks = static_cast<std::size_t>(millions * 1e6);
  std::uint64_t checksum = 0;
  std::printf("%zu blocks of 10 bytes made on one thread, read and freed on another\n\n",
              blocks / kRun * kRun);
  for (int i = 0; i < runs; ++i)
    std::printf("run %d  %6.1f M blocks/s\n", i + 1, OneRun(blocks, checksum));
  std::printf("(checksum %llu)\n", static_cast<unsigned long long>(checksum & 0xFFFF));
  return 0;
}
