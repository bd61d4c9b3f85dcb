/*
 * Keeps bytes in a ring described by head_ and size_ alone; the write position is worked out from
 * them. A reader fills what FreeSpace returns and then calls Commit, with no Clear, Take or
 * Reserve in between, as these may move that position.
 */
#include "platform/input_queue.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

InputQueue::InputQueue(std::size_t capacity)
    : storage_(std::make_unique<std::byte[]>(capacity)), capacity_(capacity) {}

std::span<std::byte> InputQueue::FreeSpace() {
  if (size_ == capacity_) return {};
  // An empty queue starts again at the front, so the room comes in one piece.
  if (size_ == 0) head_ = 0;
  const std::size_t tail = Wrapped(head_ + size_);
  // With capacity 8, head_ 2 and size_ 3, tail is 5 and room 3; the two free bytes at the front
  // come with a later call.
  const std::size_t room = tail >= head_ ? capacity_ - tail : head_ - tail;
  return {storage_.get() + tail, room};
}

void InputQueue::Commit(std::size_t count) {
  size_ += std::min(count, capacity_ - size_);
}

std::size_t InputQueue::Take(void* destination, std::size_t most) {
  const std::size_t count = std::min(most, size_);
  auto* out = static_cast<std::byte*>(destination);
  const std::size_t first = std::min(count, capacity_ - head_);
  std::memcpy(out, storage_.get() + head_, first);
  if (count > first) std::memcpy(out + first, storage_.get(), count - first);
  head_ = Wrapped(head_ + count);
  size_ -= count;
  return count;
}

bool InputQueue::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return true;
  std::unique_ptr<std::byte[]> grown(new (std::nothrow) std::byte[capacity]);
  if (!grown) return false;
  const std::size_t kept = size_;
  // Take unrolls a wrapped queue to the front of the new block, and lowers size_, hence the saved
  // count.
  Take(grown.get(), kept);
  storage_ = std::move(grown);
  capacity_ = capacity;
  head_ = 0;
  size_ = kept;
  return true;
}

}  // namespace platform
