// Block pool. Each thread keeps a small cache of free blocks per size class and trades batches
// with a shared list under a mutex, so a block made on the receive worker and freed on the owner
// thread costs neither thread a lock per block. Blocks above the largest class go to malloc.
//
// Threads: a thread's cache is its own (reached through a thread_local pointer) and returns its
// blocks to the shared list when the thread ends; the shared list is guarded by its mutex. The pool
// is process-wide like malloc itself, since blocks cross threads and outlive any one object.
#include "platform/block.h"

#include <pthread.h>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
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

struct FreeNode {
  FreeNode* next;
};

// A chain of free blocks with its length, so that taking it over needs no walk: the blocks were
// last touched on the other thread, and walking them under the lock cost a cache miss each.
struct Batch {
  FreeNode* head;
  std::size_t count;
};

struct SharedLists {
  std::mutex mutex;
  std::array<std::vector<Batch>, kClassSizes.size()> batches;

  ~SharedLists() {
    for (auto& list : batches)
      for (const Batch& batch : list)
        for (FreeNode* chain = batch.head; chain;) {
          FreeNode* next = chain->next;
          std::free(chain);
          chain = next;
        }
  }
};

SharedLists& Shared() {
  static SharedLists lists;
  return lists;
}

struct ThreadCache {
  struct List {
    FreeNode* head = nullptr;
    std::size_t count = 0;
  };
  std::array<List, kClassSizes.size()> lists;
};

// At a thread's end its cache goes back to the shared lists. This runs from a thread-specific
// key, which hands over the cache itself: a thread_local object's destructor cannot be used,
// since MinGW frees thread_local storage before it runs such destructors.
void ReturnCache(void* opaque) {
  auto* cache = static_cast<ThreadCache*>(opaque);
  {
    SharedLists& shared = Shared();
    std::lock_guard lock(shared.mutex);
    for (std::size_t c = 0; c < cache->lists.size(); ++c)
      if (cache->lists[c].head)
        shared.batches[c].push_back({cache->lists[c].head, cache->lists[c].count});
  }
  std::unique_ptr<ThreadCache> owned(cache);  // the key held it since the thread's first use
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
  auto& batches = shared.batches[sizeClass];
  if (batches.empty()) return false;
  list.head = batches.back().head;
  list.count = batches.back().count;
  batches.pop_back();
  return true;
}

[[gnu::noinline]] void HandBatchToShared(int sizeClass, ThreadCache::List& list) {
  // One batch goes to the shared list so the other thread can reuse it.
  FreeNode* batch = list.head;
  FreeNode* last = batch;
  for (std::size_t i = 1; i < kBatch; ++i)
    last = last->next;
  list.head = last->next;
  last->next = nullptr;
  list.count -= kBatch;
  SharedLists& shared = Shared();
  std::lock_guard lock(shared.mutex);
  shared.batches[sizeClass].push_back({batch, kBatch});
}

inline void* TakeFromCache(int sizeClass) {
  ThreadCache::List& list = Cache().lists[sizeClass];
  if (!list.head && !RefillFromShared(sizeClass, list)) return nullptr;
  FreeNode* node = list.head;
  list.head = node->next;
  --list.count;
  return node;
}

inline void GiveToCache(int sizeClass, void* raw) {
  ThreadCache::List& list = Cache().lists[sizeClass];
  auto* node = static_cast<FreeNode*>(raw);
  node->next = list.head;
  list.head = node;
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
    if (!raw) raw = std::malloc(sizeof(BlockHeader) + kClassSizes[sizeClass]);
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
