// Block pool. Each thread keeps a small cache of free blocks per size class and trades batches
// with a shared list under a mutex, so a block made on the receive worker and freed on the owner
// thread costs neither thread a lock per block. Under the mutex only a batch's address moves (the
// copying is done outside it), so the two threads seldom wait for each other there. Blocks above
// the largest class go to malloc.
//
// One block per received byte crosses from the receive worker's core to the owner's and back, so
// the pool is laid out for the cache: blocks are carved from slabs, small ones two to a cache
// line, and handed out in address order; free blocks are kept as stacks of pointers, not chained
// through the blocks (following a chain made the taking thread wait on each block's line in
// turn); and a thread asks for the lines of the blocks it will take next ahead of time.
//
// Threads: a thread's cache (and its spare batch) is its own, reached through a thread_local
// pointer, and returns its blocks to the shared list when the thread ends; the shared lists and
// the slabs are guarded by the mutex; a batch belongs to whoever holds its pointer. The pool
// is process-wide like malloc itself, since blocks cross threads and outlive any one object.
#include "serial/block_pool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/thread_end.h"

namespace serial {
namespace {

// Header in front of every block: which class it belongs to (kLarge for malloc'ed ones).
struct alignas(16) BlockHeader {
  std::uint32_t sizeClass;
};
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;
constexpr std::array<std::size_t, 4> kClassSizes = {16, 64, 256, 1024};  // payload bytes
// Blocks moved between a cache and the shared list at once. Each move takes the mutex that both
// threads of a flood take, where a block is made and freed per byte, so a batch is large enough
// that the lock is taken rarely beside the blocks it moves (bench/block_pool measures it).
constexpr std::size_t kBatch = 512;
constexpr std::size_t kCacheLimit = 2 * kBatch;
constexpr std::size_t kTakeAhead = 16;
constexpr std::size_t kLine = 64;
// A slab holds a batch of small blocks, or as many large ones as fit in this.
constexpr std::size_t kSlabBytes = 64 * 1024;

// Header and payload rounded up so that a block of the smallest class never straddles a line.
constexpr std::size_t StrideOf(std::size_t sizeClass) {
  return (sizeof(BlockHeader) + kClassSizes[sizeClass] + 31) / 32 * 32;
}

// A batch of free blocks of one class, as it moves between a thread and the shared lists: only
// the batch's address moves under the mutex, so neither thread holds the lock while it copies.
struct Batch {
  std::size_t count = 0;
  std::array<void*, kBatch> blocks{};
};
using BatchPtr = std::unique_ptr<Batch>;

BatchPtr NewBatch() {  // null when memory is short
  try {
    return std::make_unique<Batch>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

struct SharedLists {
  std::mutex mutex;
  std::array<std::vector<BatchPtr>, kClassSizes.size()> full;
  std::vector<BatchPtr> empty;  // batches already taken from, kept for the next hand-back
  std::vector<void*> slabs;     // every slab ever carved: pooled blocks live until the process ends

  ~SharedLists() {
    for (void* slab : slabs)
      std::free(slab);
  }

  // These are called with the mutex held. A batch that finds no room (memory is short) is
  // dropped: its blocks stay unused in their slab.
  void PutFull(int sizeClass, BatchPtr batch) {
    try {
      full[static_cast<std::size_t>(sizeClass)].push_back(std::move(batch));
    } catch (const std::bad_alloc&) {
    }
  }
  void PutEmpty(BatchPtr batch) {
    try {
      empty.push_back(std::move(batch));
    } catch (const std::bad_alloc&) {
    }
  }
  BatchPtr TakeEmpty() {
    if (empty.empty()) return nullptr;
    BatchPtr batch = std::move(empty.back());
    empty.pop_back();
    return batch;
  }
};

SharedLists& Shared() {
  static SharedLists lists;
  return lists;
}

void ReturnCache(void* opaque);

// Handed back to the shared lists as its thread ends (platform/thread_end.h says why not by a
// thread_local object's destructor).
struct ThreadCache final : platform::ThreadEndWork {
  void AtThreadEnd() override { ReturnCache(this); }

  struct List {
    std::size_t count = 0;
    std::array<void*, kCacheLimit> blocks{};
  };
  std::array<List, kClassSizes.size()> lists;
  BatchPtr spare;  // an empty batch for the next hand-back, of whichever class
};

// At a thread's end its cache goes back to the shared lists, and is freed.
void ReturnCache(void* opaque) {
  std::unique_ptr<ThreadCache> cache(static_cast<ThreadCache*>(opaque));
  SharedLists& shared = Shared();
  // A thread's end is rare: copying under the lock costs nothing worth saving here.
  std::lock_guard lock(shared.mutex);
  for (std::size_t c = 0; c < cache->lists.size(); ++c) {
    const ThreadCache::List& list = cache->lists[c];
    auto& full = shared.full[c];
    std::size_t from = 0;
    // The last batch returned is topped up first: threads that end holding a block or two
    // (a send worker, say) would otherwise leave a batch behind for each.
    if (!full.empty() && full.back()->count < kBatch) {
      Batch& last = *full.back();
      const std::size_t count = std::min(kBatch - last.count, list.count);
      std::copy_n(list.blocks.begin(), count, last.blocks.begin() + last.count);
      last.count += count;
      from = count;
    }
    while (from < list.count) {
      BatchPtr batch = cache->spare ? std::move(cache->spare) : shared.TakeEmpty();
      if (!batch) batch = NewBatch();
      if (!batch) return;  // memory is short: the rest stay unused in their slabs
      batch->count = std::min(kBatch, list.count - from);
      std::copy_n(list.blocks.begin() + static_cast<std::ptrdiff_t>(from), batch->count,
                  batch->blocks.begin());
      from += batch->count;
      shared.PutFull(static_cast<int>(c), std::move(batch));
    }
  }
  if (cache->spare) shared.PutEmpty(std::move(cache->spare));
}

thread_local ThreadCache* threadCache = nullptr;

[[gnu::noinline]] ThreadCache& MakeCache() {
  auto owned = std::make_unique<ThreadCache>();
  platform::CallAtThreadEnd(*owned);
  threadCache = owned.release();  // from now on the thread's end frees it, in ReturnCache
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
[[gnu::noinline]] bool RefillFromShared(int sizeClass, ThreadCache& cache) {
  ThreadCache::List& list = cache.lists[static_cast<std::size_t>(sizeClass)];
  SharedLists& shared = Shared();
  BatchPtr batch;
  {
    std::lock_guard lock(shared.mutex);
    auto& full = shared.full[static_cast<std::size_t>(sizeClass)];
    if (full.empty()) return false;
    batch = std::move(full.back());
    full.pop_back();
    // The batch emptied last time goes back for the thread that hands blocks back.
    if (cache.spare) shared.PutEmpty(std::move(cache.spare));
  }
  std::copy_n(batch->blocks.begin(), batch->count, list.blocks.begin());
  list.count = batch->count;
  batch->count = 0;
  cache.spare = std::move(batch);
  return list.count != 0;
}

// A new slab's blocks go to the list so that they are taken in address order: the hardware's
// prefetcher follows them, and two small ones share each line fetched.
[[gnu::noinline]] bool CarveSlab(int sizeClass, ThreadCache::List& list) {
  const std::size_t stride = StrideOf(static_cast<std::size_t>(sizeClass));
  const std::size_t count = std::clamp<std::size_t>(kSlabBytes / stride, 1, kBatch);
  void* const slab = std::malloc(count * stride + kLine - 1);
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
  // A pooled block keeps its class for good: its header is written once, here.
  for (std::size_t i = 0; i < count; ++i) {
    void* const raw = reinterpret_cast<void*>(start + i * stride);
    new (raw) BlockHeader{static_cast<std::uint32_t>(sizeClass)};
    list.blocks[count - 1 - i] = raw;
  }
  list.count = count;
  return true;
}

[[gnu::noinline]] void HandBatchToShared(int sizeClass, ThreadCache& cache) {
  // The oldest batch goes to the shared list so the other thread can reuse it; the newest,
  // likelier still in this core's cache, stays.
  ThreadCache::List& list = cache.lists[static_cast<std::size_t>(sizeClass)];
  SharedLists& shared = Shared();
  BatchPtr batch = std::move(cache.spare);
  if (!batch) {
    std::lock_guard lock(shared.mutex);
    batch = shared.TakeEmpty();
  }
  if (!batch) batch = NewBatch();
  if (batch) {
    std::copy_n(list.blocks.begin(), kBatch, batch->blocks.begin());
    batch->count = kBatch;
    std::lock_guard lock(shared.mutex);
    shared.PutFull(sizeClass, std::move(batch));
    cache.spare = shared.TakeEmpty();
  }  // else memory is short: the oldest batch stays unused in its slab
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

// Takes the top block of a list that has one. The blocks were last touched on the other thread:
// the ones a few takes ahead are asked for now, so that their cache lines are here, writable,
// when they are taken.
inline void* TakeTop(ThreadCache::List& list) {
  if (list.count > kTakeAhead) PrefetchToWrite(list.blocks[list.count - 1 - kTakeAhead]);
  return list.blocks[--list.count];
}

inline void* TakeFromCache(int sizeClass) {
  ThreadCache& cache = Cache();
  ThreadCache::List& list = cache.lists[static_cast<std::size_t>(sizeClass)];
  if (list.count == 0 && !RefillFromShared(sizeClass, cache) && !CarveSlab(sizeClass, list))
    return nullptr;
  return TakeTop(list);
}

inline void GiveToCache(int sizeClass, void* raw) {
  ThreadCache& cache = Cache();
  ThreadCache::List& list = cache.lists[static_cast<std::size_t>(sizeClass)];
  const std::size_t count = list.count;
  list.blocks[count] = raw;
  list.count = count + 1;
  if (count + 1 >= kCacheLimit) HandBatchToShared(sizeClass, cache);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under the sanitizers every block is its own allocation, so that they see each misuse.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

}  // namespace

namespace {

// Everything but the common case below: a class whose cache is empty or nearly so, a thread's
// first block, a block too large for the pool.
[[gnu::noinline]] char* AllocateRawBlockSlowly(std::size_t size, int sizeClass) {
  if (sizeClass >= 0) {
    void* const raw = TakeFromCache(sizeClass);
    return raw ? PayloadOf(raw) : nullptr;
  }
  if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  void* const raw = std::malloc(sizeof(BlockHeader) + size);
  if (!raw) return nullptr;
  new (raw) BlockHeader{kLarge};
  return PayloadOf(raw);
}

[[gnu::noinline]] void FreeBlockSlowly(BlockHeader* header) {
  if (header->sizeClass == kLarge) {
    std::free(header);
    return;
  }
  GiveToCache(static_cast<int>(header->sizeClass), header);
}

}  // namespace

// The two functions below run once per received byte on either side. Their common case (a pooled
// block from or to a cache that has blocks and room) calls nothing, so it saves no registers;
// the rest is done as TakeFromCache and GiveToCache do it.
char* AllocateRawBlock(std::size_t size) {
  const int sizeClass = kPooled ? ClassFor(size) : -1;
  ThreadCache* const cache = threadCache;
  if (sizeClass >= 0 && cache) {
    ThreadCache::List& list = cache->lists[static_cast<std::size_t>(sizeClass)];
    if (list.count > kTakeAhead) return PayloadOf(TakeTop(list));
  }
  return AllocateRawBlockSlowly(size, sizeClass);
}

std::size_t AllocateRawBlocks(std::size_t size, char** blocks, std::size_t count) {
  const int sizeClass = kPooled ? ClassFor(size) : -1;
  std::size_t made = 0;
  while (made < count) {
    ThreadCache* const cache = threadCache;
    if (sizeClass >= 0 && cache) {
      ThreadCache::List& list = cache->lists[static_cast<std::size_t>(sizeClass)];
      while (made < count && list.count > kTakeAhead)
        blocks[made++] = PayloadOf(TakeTop(list));
      if (made == count) break;
    }
    char* const block = AllocateRawBlockSlowly(size, sizeClass);  // refills the list
    if (!block) break;
    blocks[made++] = block;
  }
  return made;
}

char* AllocateBlock(std::size_t size) {
  char* block = AllocateRawBlock(size);
  if (block) std::memset(block, 0, size);
  return block;
}

void FreeBlock(char* block) {
  if (!block) return;
  BlockHeader* const header = HeaderOf(block);
  const std::uint32_t sizeClass = header->sizeClass;
  ThreadCache* const cache = threadCache;
  if (sizeClass != kLarge && cache) {
    ThreadCache::List& list = cache->lists[sizeClass];
    const std::size_t count = list.count;
    if (count + 1 < kCacheLimit) {
      list.blocks[count] = header;
      list.count = count + 1;
      return;
    }
  }
  FreeBlockSlowly(header);
}

void FreeBlocks(char* const* blocks, std::size_t count) {
  ThreadCache* const cache = threadCache;
  std::size_t i = 0;
  while (i < count) {
    if (!blocks[i]) {
      ++i;
      continue;
    }
    BlockHeader* header = HeaderOf(blocks[i]);
    const std::uint32_t sizeClass = header->sizeClass;
    if (sizeClass == kLarge || !cache) {
      FreeBlockSlowly(header);
      ++i;
      continue;
    }
    // The blocks of a run are mostly of one class: they go onto its list in one go, while it
    // has room.
    ThreadCache::List& list = cache->lists[sizeClass];
    std::size_t listed = list.count;
    for (;;) {
      list.blocks[listed++] = header;
      if (++i == count || listed + 1 >= kCacheLimit || !blocks[i]) break;
      header = HeaderOf(blocks[i]);
      if (header->sizeClass != sizeClass) break;
    }
    list.count = listed;
    if (listed + 1 >= kCacheLimit) HandBatchToShared(static_cast<int>(sizeClass), *cache);
  }
}

}  // namespace serial
