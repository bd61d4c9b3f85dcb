/*
 * Stores bytes in pages found by shifting an offset, and reads them back as runs that stop at page
 * borders. Snapshots share ownership of the pages, and KeepFrom looks at that count before it
 * writes over the first page again.
 */
#include "ui/receive/receive_area/byte_log.h"

#include <algorithm>
#include <cstring>

namespace ui {

void ByteLog::AppendAcrossPages(QByteArrayView bytes) {
  const char* data = bytes.data();
  qint64 left = bytes.size();
  while (left > 0) {
    const qint64 inPage = size_ & (kPageSize - 1);
    const std::size_t page = static_cast<std::size_t>(size_ >> kPageBits);
    // True when size_ has just reached a page border, unless KeepFrom left the first page in
    // place.
    if (page == pages_.size())
      pages_.push_back(std::make_shared_for_overwrite<char[]>(static_cast<std::size_t>(kPageSize)));
    // With 262140 bytes stored, 10 more split into 4 for the first page and 6 for the second.
    const qint64 n = std::min(left, kPageSize - inPage);
    std::memcpy(pages_[page].get() + inPage, data, static_cast<std::size_t>(n));
    data += n;
    left -= n;
    size_ += n;
    filling_ = pages_[page].get();
  }
}

void ByteLog::KeepFrom(qint64 from) {
  // Copied out first, because the pages are dropped or overwritten below.
  const QByteArray kept = Copy(std::clamp<qint64>(from, 0, size_), size_);
  // The first page stays: a log that is cleared often (auto-clean) does not allocate each time.
  // Unless a snapshot holds it: its bytes must stay as they are.
  if (pages_.size() > 1) pages_.resize(1);
  if (!pages_.empty() && pages_.front().use_count() > 1) pages_.clear();
  // At size 0 the next append goes through AppendAcrossPages, which sets filling_ anew; until then
  // it may point to a released page.
  size_ = 0;
  Append(kept);
}

void ByteLog::ForEachRun(qint64 from, qint64 to,
                         const std::function<void(QByteArrayView)>& piece) const {
  // Only the upper end is limited here; `from` must not be negative.
  to = std::min(to, size_);
  while (from < to) {
    const qint64 inPage = from & (kPageSize - 1);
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

ByteLog::Range ByteLog::Snapshot(qint64 from, qint64 to) const {
  Range range;
  to = std::clamp<qint64>(to, 0, size_);
  from = std::clamp<qint64>(from, 0, to);
  if (from == to) return range;
  const auto first = static_cast<std::size_t>(from >> kPageBits);
  // The last byte decides: a range ending at 262144 needs page 0 only.
  const auto last = static_cast<std::size_t>((to - 1) >> kPageBits);
  range.pages_.assign(pages_.begin() + static_cast<std::ptrdiff_t>(first),
                      pages_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  // Offsets become relative to the first shared page: 262150 turns into 6.
  range.from_ = from - (qint64(first) << kPageBits);
  range.to_ = range.from_ + (to - from);
  return range;
}

void ByteLog::Range::ForEachRun(const std::function<void(QByteArrayView)>& piece) const {
  for (qint64 at = from_; at < to_;) {
    const qint64 inPage = at & (kPageSize - 1);
    const qint64 n = std::min(to_ - at, kPageSize - inPage);
    piece(QByteArrayView(pages_[static_cast<std::size_t>(at >> kPageBits)].get() + inPage, n));
    at += n;
  }
}

}  // namespace ui
