// The receive area's bytes, kept in fixed pages: appending never moves what is stored (no
// doubling and copying of one big buffer), and clearing gives the memory back.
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
  static constexpr int kPageBits = 18;  // 256 KiB pages
  static constexpr qint64 kPageSize = qint64{1} << kPageBits;

  void Append(QByteArrayView bytes);
  // Empties the log but keeps its bytes from `from` on (moved to the start).
  void KeepFrom(qint64 from);
  qint64 Size() const { return size_; }
  char At(qint64 offset) const {
    return pages_[static_cast<std::size_t>(offset >> kPageBits)][offset & (kPageSize - 1)];
  }
  // Hands [from, to) to `piece` in contiguous runs, in order.
  void ForEachRun(qint64 from, qint64 to, const std::function<void(QByteArrayView)>& piece) const;
  QByteArray Copy(qint64 from, qint64 to) const;

 private:
  std::vector<std::unique_ptr<char[]>> pages_;
  qint64 size_ = 0;
};

}  // namespace ui
