// The layer's input queue: bytes read from the device wait here until a read takes them, as in
// a Windows driver's input buffer, so that reads of one byte cost no system call each.
//
// Threads: none of its own; one thread at a time. The terminal device on Linux keeps it on its
// reading thread (platform/posix/device_core.h), the network device under its lock.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace platform {

class InputQueue {
 public:
  explicit InputQueue(std::size_t capacity);

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool full() const { return size_ == capacity_; }

  // The free room right after the newest byte, in one piece, to read into; Commit then counts
  // how much of it now holds bytes.
  std::span<std::byte> FreeSpace();
  void Commit(std::size_t count);

  // Moves up to `most` of the oldest bytes to `destination`; returns how many.
  std::size_t Take(void* destination, std::size_t most);
  void Clear() { head_ = size_ = 0; }

  // Grows to at least `capacity`, keeping the bytes; false (and unchanged) when memory is short.
  bool Reserve(std::size_t capacity);

 private:
  // An index at most one lap past the end, brought back into the storage (a compare, not the
  // division a remainder costs on every one-byte read).
  std::size_t Wrapped(std::size_t index) const {
    return index >= capacity_ ? index - capacity_ : index;
  }

  std::unique_ptr<std::byte[]> storage_;
  std::size_t capacity_ = 0;
  std::size_t head_ = 0;  // index of the oldest byte
  std::size_t size_ = 0;
};

}  // namespace platform
