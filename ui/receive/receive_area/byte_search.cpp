#include "ui/receive/receive_area/byte_search.h"

#include <QByteArray>
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

namespace ui {
namespace {

// The needle with a searcher each way: backward, its reversed bytes are looked for in the
// reversed stretch.
class Needle {
 public:
  explicit Needle(QByteArrayView bytes)
      : bytes_(bytes.data(), std::size_t(bytes.size())),
        reversed_(bytes_.rbegin(), bytes_.rend()),
        forward_(bytes_.begin(), bytes_.end()),
        backward_(reversed_.begin(), reversed_.end()) {}
  Needle(const Needle&) = delete;  // the searchers point into the strings
  Needle& operator=(const Needle&) = delete;

  qint64 Size() const { return qint64(bytes_.size()); }

  // In [first, last): the first match at or after `first`, or last.
  const char* First(const char* first, const char* last) const {
    return std::search(first, last, forward_);
  }
  // In [first, last): the start of the last match, or nullptr.
  const char* Last(const char* first, const char* last) const {
    const std::reverse_iterator<const char*> from(last);
    const std::reverse_iterator<const char*> to(first);
    const auto at = std::search(from, to, backward_);
    return at == to ? nullptr : at.base() - Size();
  }

 private:
  std::string bytes_;
  std::string reversed_;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> forward_;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> backward_;
};

// Among the matches that start in [from, to) of `data` (which holds the log's bytes from `base`
// on, up to to - 1 + the needle's size), the first one taken, or the last one backward; -1 when
// none is.
qint64 FindInStretch(const char* data, qint64 base, qint64 from, qint64 to, const Needle& needle,
                     bool backward, const MatchTaken& taken) {
  const char* const first = data + (from - base);
  const char* const last = data + (to - base) + needle.Size() - 1;
  if (!backward) {
    for (const char* at = first; (at = needle.First(at, last)) != last; ++at) {
      const qint64 start = base + (at - data);
      if (!taken || taken(start)) return start;
    }
    return -1;
  }
  // A match that is not taken: the next one back ends before its last byte.
  for (const char* end = last; const char* at = needle.Last(first, end);
       end = at + needle.Size() - 1) {
    const qint64 start = base + (at - data);
    if (!taken || taken(start)) return start;
  }
  return -1;
}

// The first (or last) match taken that starts in [from, to), page by page in the search's
// direction. Within a page the bytes are searched where they lie; the few starts of a match
// that runs across a page's end are searched in a copy of the bytes around it.
qint64 Find(const ByteLog& log, QByteArrayView bytes, qint64 from, qint64 to, bool backward,
            const MatchTaken& taken) {
  if (bytes.isEmpty()) return -1;
  const Needle needle(bytes);
  const qint64 n = needle.Size();
  to = std::min(to, log.Size() - n + 1);
  if (from >= to) return -1;
  // Starts in [a, b): their bytes are [a, b - 1 + n).
  const auto stretch = [&](qint64 a, qint64 b) -> qint64 {
    if (a >= b) return -1;
    const qint64 end = b - 1 + n;
    if ((a >> ByteLog::kPageBits) != ((end - 1) >> ByteLog::kPageBits)) {
      const QByteArray across = log.Copy(a, end);
      return FindInStretch(across.constData(), a, a, b, needle, backward, taken);
    }
    qint64 found = -1;
    log.ForEachRun(a, end, [&](QByteArrayView run) {
      found = FindInStretch(run.data(), a, a, b, needle, backward, taken);
    });
    return found;
  };
  const qint64 firstPage = from >> ByteLog::kPageBits;
  const qint64 lastPage = (to - 1) >> ByteLog::kPageBits;
  for (qint64 i = 0; i <= lastPage - firstPage; ++i) {
    const qint64 page = backward ? lastPage - i : firstPage + i;
    const qint64 pageStart = page << ByteLog::kPageBits;
    const qint64 a = std::max(from, pageStart);
    const qint64 b = std::min(to, pageStart + ByteLog::kPageSize);
    // Starts from here on run across the page's end.
    const qint64 across = std::clamp(pageStart + ByteLog::kPageSize - n + 1, a, b);
    // Forward the page's own starts come first, backward those across its end.
    const qint64 found = backward ? stretch(across, b) : stretch(a, across);
    if (found >= 0) return found;
    const qint64 next = backward ? stretch(a, across) : stretch(across, b);
    if (next >= 0) return next;
  }
  return -1;
}

}  // namespace

qint64 FindForward(const ByteLog& log, QByteArrayView needle, qint64 from,
                   const MatchTaken& taken) {
  return Find(log, needle, std::max<qint64>(from, 0), log.Size(), false, taken);
}

qint64 FindBackward(const ByteLog& log, QByteArrayView needle, qint64 before,
                    const MatchTaken& taken) {
  return Find(log, needle, 0, before, true, taken);
}

bool StartsHexGroup(const ByteLog& log, qint64 at) {
  if (at <= 0) return at == 0;
  const char before = log.At(at - 1);
  return before == ' ' || before == '\r' || before == '\n';
}

}  // namespace ui
