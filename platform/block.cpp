// Block pool. Each thread keeps a small cache of free blocks per size class and trades batches
// with a shared list under a mutex, so a block made on the receive worker and freed on the owner
// thread costs neither thread a lock per block. Blocks above the largest class go to malloc.
//
// Threads: a thread's cache is its own (thread_local) and returns its blocks to the shared list
// when the thread ends; the shared list is guarded by its mutex. The pool is process-wide like
// malloc itself, since blocks cross threads and outlive any one object.
#include "platform/block.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

struct SharedLists {
  std::mutex mutex;
  std::array<std::vector<FreeNode*>, kClassSizes.size()> batches;  // each entry heads a chain

  ~SharedLists() {
    for (auto& list : batches)
      for (FreeNode* chain : list)
        while (chain) {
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

  ~ThreadCache() {
    SharedLists& shared = Shared();
    std::lock_guard lock(shared.mutex);
    for (std::size_t c = 0; c < lists.size(); ++c)
      if (lists[c].head) shared.batches[c].push_back(lists[c].head);
  }
};

ThreadCache& Cache() {
  thread_local ThreadCache cache;
  return cache;
}

int ClassFor(std::size_t size) {
  for (std::size_t c = 0; c < kClassSizes.size(); ++c)
    if (size <= kClassSizes[c]) return static_cast<int>(c);
  return -1;
}

char* PayloadOf(void* raw) {
  return static_cast<char*>(raw) + sizeof(BlockHeader);
}
BlockHeader* HeaderOf(char* block) {
  return reinterpret_cast<BlockHeader*>(block - sizeof(BlockHeader));
}

void* TakeFromCache(int sizeClass) {
  ThreadCache::List& list = Cache().lists[sizeClass];
  if (!list.head) {
    SharedLists& shared = Shared();
    std::lock_guard lock(shared.mutex);
    auto& batches = shared.batches[sizeClass];
    if (batches.empty()) return nullptr;
    list.head = batches.back();
    batches.pop_back();
    list.count = 0;
    for (FreeNode* n = list.head; n; n = n->next)
      ++list.count;
  }
  FreeNode* node = list.head;
  list.head = node->next;
  --list.count;
  return node;
}

void GiveToCache(int sizeClass, void* raw) {
  ThreadCache::List& list = Cache().lists[sizeClass];
  auto* node = static_cast<FreeNode*>(raw);
  node->next = list.head;
  list.head = node;
  if (++list.count < kCacheLimit) return;
  // Hand one batch to the shared list so the other thread can reuse it.
  FreeNode* batch = list.head;
  FreeNode* last = batch;
  for (std::size_t i = 1; i < kBatch; ++i)
    last = last->next;
  list.head = last->next;
  last->next = nullptr;
  list.count -= kBatch;
  SharedLists& shared = Shared();
  std::lock_guard lock(shared.mutex);
  shared.batches[sizeClass].push_back(batch);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under the sanitizers every block is its own allocation, so that they see each misuse.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

}  // namespace

char* AllocateBlock(std::size_t size) {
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
  char* block = PayloadOf(raw);
  std::memset(block, 0, size);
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
