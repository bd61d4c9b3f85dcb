// Block pool. Each thread keeps a small cache of free blocks per size class and trades batches
// with a shared list under a mutex, so a block made on the receive worker and freed on the owner
// thread costs neither thread a lock per block. Blocks above the largest class go to malloc.
//
// One block per received byte crosses from the receive worker's core to the owner's and back, so
// the pool is laid out for the cache: blocks are carved from slabs, small ones two to a cache
// line, and handed out in address order; free blocks are kept as stacks of pointers, not chained
// through the blocks (following a chain made the taking thread wait on each block's line in
// turn); and a thread asks for the lines of the blocks it will take next ahead of time.
//
// Threads: a thread's cache is its own (reached through a thread_local pointer) and returns its
// blocks to the shared list when the thread ends; the shared list is guarded by its mutex. The pool
// is process-wide like malloc itself, since blocks cross threads and outlive any one object.
#include "platform/block.h"

#include <pthread.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace platform {
namespace {

// Header in front of every block: which class it belongs to (kLarge for malloc'ed ones).
struct alignas(16) BlockHeader {
  std::uint32_t sizeClass;
};
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;
constexpr std::array<std::size_t, 4> kClassSizes = {16, 64, 256, 1024};  // payload bytes
constexpr std::size_t kBatch = 128;  // blocks moved between a cache and the shared list
constexpr std::size_t kCacheLimit = 2 * kBatch;
constexpr std::size_t kTakeAhead = 16;
constexpr std::size_t kLine = 64;

// Header and payload rounded up so that a block of the smallest class never straddles a line.
constexpr std::size_t StrideOf(std::size_t sizeClass) {
  return (sizeof(BlockHeader) + kClassSizes[sizeClass] + 31) / 32 * 32;
}

struct SharedLists {
  std::mutex mutex;
  std::array<std::vector<void*>, kClassSizes.size()> free;
  std::vector<void*> slabs;  // every slab ever carved: pooled blocks live until the process ends

  ~SharedLists() {
    for (void* slab : slabs)
      std::free(slab);
  }

  // Called with the mutex held. Blocks that find no room (memory is short) stay unused in their
  // slab.
  void Put(int sizeClass, void* const* blocks, std::size_t count) {
    auto& list = free[static_cast<std::size_t>(sizeClass)];
    try {
      list.insert(list.end(), blocks, blocks + count);
    } catch (const std::bad_alloc&) {
    }
  }
};

SharedLists& Shared() {
  static SharedLists lists;
  return lists;
}

struct ThreadCache {
  struct List {
    std::size_t count = 0;
    std::array<void*, kCacheLimit> blocks{};
  };
  std::array<List, kClassSizes.size()> lists;
};

// At a thread's end its cache goes back to the shared lists. This runs from a thread-specific
// key, which hands over the cache itself: a thread_local object's destructor cannot be used,
// since MinGW frees thread_local storage before it runs such destructors.
void ReturnCache(void* opaque) {
  std::unique_ptr<ThreadCache> cache(static_cast<ThreadCache*>(opaque));
  SharedLists& shared = Shared();
  std::lock_guard lock(shared.mutex);
  for (std::size_t c = 0; c < cache->lists.size(); ++c)
    shared.Put(static_cast<int>(c), cache->lists[c].blocks.data(), cache->lists[c].count);
}

pthread_key_t CacheKey() {
  static const pthread_key_t key = [] {
    pthread_key_t made{};
    pthread_key_create(&made, ReturnCache);
    return made;
  }();
  return key;
}

thread_local ThreadCache* threadCache = nullptr;

[[gnu::noinline]] ThreadCache& MakeCache() {
  auto owned = std::make_unique<ThreadCache>();
  pthread_setspecific(CacheKey(), owned.get());
  threadCache = owned.release();  // from now on the key owns it and frees it in ReturnCache
  return *threadCache;
}

// Every block goes through here twice (made, freed): the made cache is one load away.
inline ThreadCache& Cache() {
  ThreadCache* const cache = threadCache;
  return cache ? *cache : MakeCache();
}

constexpr int ClassFor(std::size_t size) {
  if (size <= kClassSizes[0]) return 0;
  if (size <= kClassSizes[1]) return 1;
  if (size <= kClassSizes[2]) return 2;
  if (size <= kClassSizes[3]) return 3;
  return -1;
}
static_assert(kClassSizes.size() == 4, "ClassFor names each class");

char* PayloadOf(void* raw) {
  return static_cast<char*>(raw) + sizeof(BlockHeader);
}
BlockHeader* HeaderOf(char* block) {
  return reinterpret_cast<BlockHeader*>(block - sizeof(BlockHeader));
}

// The slow halves stay out of line, so that the common path (a block from or to the thread's
// own list) saves no registers and takes no lock.
[[gnu::noinline]] bool RefillFromShared(int sizeClass, ThreadCache::List& list) {
  SharedLists& shared = Shared();
  std::lock_guard lock(shared.mutex);
  auto& free = shared.free[static_cast<std::size_t>(sizeClass)];
  const std::size_t count = std::min(free.size(), kBatch);
  std::copy(free.end() - static_cast<std::ptrdiff_t>(count), free.end(), list.blocks.begin());
  free.resize(free.size() - count);
  list.count = count;
  return count != 0;
}

// A new slab's blocks go to the list so that they are taken in address order: the hardware's
// prefetcher follows them, and two small ones share each line fetched.
[[gnu::noinline]] bool CarveSlab(int sizeClass, ThreadCache::List& list) {
  const std::size_t stride = StrideOf(static_cast<std::size_t>(sizeClass));
  void* const slab = std::malloc(kBatch * stride + kLine - 1);
  if (!slab) return false;
  {
    SharedLists& shared = Shared();
    std::lock_guard lock(shared.mutex);
    try {
      shared.slabs.push_back(slab);
    } catch (const std::bad_alloc&) {
      std::free(slab);
      return false;
    }
  }
  const auto start = (reinterpret_cast<std::uintptr_t>(slab) + kLine - 1) / kLine * kLine;
  for (std::size_t i = 0; i < kBatch; ++i)
    list.blocks[kBatch - 1 - i] = reinterpret_cast<void*>(start + i * stride);
  list.count = kBatch;
  return true;
}

[[gnu::noinline]] void HandBatchToShared(int sizeClass, ThreadCache::List& list) {
  // The oldest batch goes to the shared list so the other thread can reuse it; the newest,
  // likelier still in this core's cache, stays.
  SharedLists& shared = Shared();
  {
    std::lock_guard lock(shared.mutex);
    shared.Put(sizeClass, list.blocks.data(), kBatch);
  }
  std::copy(list.blocks.begin() + kBatch,
            list.blocks.begin() + static_cast<std::ptrdiff_t>(list.count), list.blocks.begin());
  list.count -= kBatch;
}

inline void PrefetchToWrite(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
  // PREFETCHW, which GCC emits only for processors it is told have it; older ones run it as a
  // no-op. A read prefetch would leave the other core's copy in place, and the write still waits.
  asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(address)));
#else
  __builtin_prefetch(address, 1);
#endif
}

inline void* TakeFromCache(int sizeClass) {
  ThreadCache::List& list = Cache().lists[static_cast<std::size_t>(sizeClass)];
  if (list.count == 0 && !RefillFromShared(sizeClass, list) && !CarveSlab(sizeClass, list))
    return nullptr;
  // The blocks were last touched on the other thread: ask for the ones a few takes ahead now,
  // so that their cache lines are here, writable, when they are taken.
  if (list.count > kTakeAhead) PrefetchToWrite(list.blocks[list.count - 1 - kTakeAhead]);
  return list.blocks[--list.count];
}

inline void GiveToCache(int sizeClass, void* raw) {
  ThreadCache::List& list = Cache().lists[static_cast<std::size_t>(sizeClass)];
  list.blocks[list.count] = raw;
  if (++list.count >= kCacheLimit) HandBatchToShared(sizeClass, list);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under the sanitizers every block is its own allocation, so that they see each misuse.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

}  // namespace

char* AllocateRawBlock(std::size_t size) {
  const int sizeClass = kPooled ? ClassFor(size) : -1;
  void* raw = nullptr;
  if (sizeClass >= 0) {
    raw = TakeFromCache(sizeClass);
  } else {
    if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
    raw = std::malloc(sizeof(BlockHeader) + size);
  }
  if (!raw) return nullptr;
  static_cast<BlockHeader*>(raw)->sizeClass =
      sizeClass >= 0 ? static_cast<std::uint32_t>(sizeClass) : kLarge;
  return PayloadOf(raw);
}

char* AllocateBlock(std::size_t size) {
  char* block = AllocateRawBlock(size);
  if (block) std::memset(block, 0, size);
  return block;
}

void FreeBlock(char* block) {
  if (!block) return;
  BlockHeader* header = HeaderOf(block);
  if (header->sizeClass == kLarge) {
    std::free(header);
    return;
  }
  GiveToCache(static_cast<int>(header->sizeClass), header);
}

}  // namespace platform
