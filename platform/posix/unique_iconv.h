// Ownership of one glibc converter descriptor: closed once, when the owner goes.
#pragma once

#include <iconv.h>

#include <utility>

namespace platform::posix {

// Holds at most one descriptor and can be moved but not copied, so two owners never close the same
// one.
class UniqueIconv {
 public:
  UniqueIconv() = default;
  // Takes ownership. A failed iconv_open result can be passed in unchecked, because it equals
  // kNone and valid() then reports false.
  explicit UniqueIconv(iconv_t descriptor) : descriptor_(descriptor) {}
  UniqueIconv(UniqueIconv&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, kNone)) {}
  UniqueIconv& operator=(UniqueIconv&& other) noexcept {
    // Without this test a self-move would close the descriptor and leave the object empty.
    if (this != &other) {
      Close();
      descriptor_ = std::exchange(other.descriptor_, kNone);
    }
    return *this;
  }
  UniqueIconv(const UniqueIconv&) = delete;
  UniqueIconv& operator=(const UniqueIconv&) = delete;
  ~UniqueIconv() { Close(); }

  iconv_t get() const { return descriptor_; }
  bool valid() const { return descriptor_ != kNone; }

 private:
  // iconv_open's failure value.
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

  // The member is emptied as its value is handed to iconv_close, so a repeated call does nothing.
  void Close() {
    if (valid()) iconv_close(std::exchange(descriptor_, kNone));
  }
  iconv_t descriptor_ = kNone;
};

}  // namespace platform::posix
