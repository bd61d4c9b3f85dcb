/*
 * Keeps a growing sequence of bytes in pages of equal size. An offset's high bits pick the page
 * and its low bits the place within it, for writing and reading alike. Bytes in a page past size_
 * are leftovers, overwritten by later appends.
 */
#include "ui/receive_area/byte_log.h"

#include <algorithm>
#include <cstring>

namespace ui {

void ByteLog::Append(QByteArrayView bytes) {
  const char* data = bytes.data();
  qint64 left = bytes.size();
  while (left > 0) {
    const qint64 inPage = size_ & (kPageSize - 1);
    const std::size_t page = static_cast<std::size_t>(size_ >> kPageBits);
    // After KeepFrom the first page is still there and is filled again without an allocation.
    if (page == pages_.size())
      pages_.push_back(std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(kPageSize)));
    const qint64 n = std::min(left, kPageSize - inPage);
    std::memcpy(pages_[page].get() + inPage, data, static_cast<std::size_t>(n));
    data += n;
    left -= n;
    size_ += n;
  }
}

void ByteLog::KeepFrom(qint64 from) {
  // Copied out first, because Append writes over the same page from offset 0.
  const QByteArray kept = Copy(std::clamp<qint64>(from, 0, size_), size_);
  // The first page stays: a log that is cleared often (auto-clean) does not allocate each time.
  if (pages_.size() > 1) pages_.resize(1);
  size_ = 0;
  Append(kept);
}

void ByteLog::ForEachRun(qint64 from, qint64 to,
                         const std::function<void(QByteArrayView)>& piece) const {
  to = std::min(to, size_);
  while (from < to) {
    const qint64 inPage = from & (kPageSize - 1);
    // A run ends at its page's end: 262140 to 262150 comes as 4 bytes, then 6.
    const qint64 n = std::min(to - from, kPageSize - inPage);
    piece(QByteArrayView(pages_[static_cast<std::size_t>(from >> kPageBits)].get() + inPage, n));
    from += n;
  }
}

QByteArray ByteLog::Copy(qint64 from, qint64 to) const {
  QByteArray out;
  out.reserve(std::max<qint64>(0, std::min(to, size_) - from));
  ForEachRun(from, to, [&out](QByteArrayView run) { out.append(run); });
  return out;
}

}  // namespace ui
