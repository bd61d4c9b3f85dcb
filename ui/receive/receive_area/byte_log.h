// The receive area's bytes, kept in fixed pages: appending never moves what is stored (no
// doubling and copying of one big buffer), and clearing gives the memory back. A stored byte
// never changes, so a snapshot of a range shares the pages instead of copying them (a page that
// a snapshot holds is never written again: clearing starts afresh rather than reuse it).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ByteLog {
 public:
  // Some of the log's bytes as they were when taken, whatever the log does afterwards.
  class Range {
   public:
    qint64 Size() const { return to_ - from_; }
    void ForEachRun(const std::function<void(QByteArrayView)>& piece) const;

   private:
    friend class ByteLog;
    std::vector<std::shared_ptr<const char[]>> pages_;  // from the one holding from_ on
    qint64 from_ = 0;                                   // within pages_.front()
    qint64 to_ = 0;
  };

  static constexpr int kPageBits = 18;  // 256 KiB pages
  static constexpr qint64 kPageSize = qint64{1} << kPageBits;

  void Append(QByteArrayView bytes) {
    // Most appends are a byte or a hexadecimal group that fits the page being filled: stored
    // in place, with no call. A log at a page's start may not have that page yet.
    const qint64 inPage = size_ & (kPageSize - 1);
    if (inPage != 0 && bytes.size() == 1) {
      filling_[inPage] = bytes[0];
      ++size_;
      return;
    }
    if (inPage != 0 && bytes.size() <= kSmallAppend && bytes.size() <= kPageSize - inPage) {
      char* const to = filling_ + inPage;
      for (qsizetype i = 0; i < bytes.size(); ++i)
        to[i] = bytes[i];
      size_ += bytes.size();
      return;
    }
    AppendAcrossPages(bytes);
  }
  // Empties the log but keeps its bytes from `from` on (moved to the start).
  void KeepFrom(qint64 from);
  qint64 Size() const { return size_; }
  char At(qint64 offset) const {
    return pages_[static_cast<std::size_t>(offset >> kPageBits)][offset & (kPageSize - 1)];
  }
  // Hands [from, to) to `piece` in contiguous runs, in order.
  void ForEachRun(qint64 from, qint64 to, const std::function<void(QByteArrayView)>& piece) const;
  QByteArray Copy(qint64 from, qint64 to) const;
  // [from, to) without copying a byte.
  Range Snapshot(qint64 from, qint64 to) const;

 private:
  static constexpr qint64 kSmallAppend = 8;

  void AppendAcrossPages(QByteArrayView bytes);

  std::vector<std::shared_ptr<char[]>> pages_;
  char* filling_ = nullptr;  // the last page, which holds byte size_ when size_ is inside a page
  qint64 size_ = 0;
};

}  // namespace ui
