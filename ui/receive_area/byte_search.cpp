#include "ui/receive_area/byte_search.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace ui {
namespace {

// Calls found(start) for each match in [from, to) in order, until found returns false.
void ForEachMatch(const ByteLog& log, QByteArrayView needle, qint64 from, qint64 to,
                  const std::function<bool(qint64)>& found) {
  const qint64 n = needle.size();
  if (n == 0 || from < 0 || to - from < n) return;
  const std::string_view pattern(needle.data(), std::size_t(n));
  const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
  // The last n-1 bytes before the run, where a match across the run's start begins.
  std::string carry;
  qint64 runStart = from;
  bool more = true;
  log.ForEachRun(from, to, [&](QByteArrayView run) {
    if (!more) return;
    const std::string_view bytes(run.data(), std::size_t(run.size()));
    if (!carry.empty()) {
      const std::string joined = carry + std::string(bytes.substr(0, std::size_t(n - 1)));
      const qint64 joinedStart = runStart - qint64(carry.size());
      for (auto at = std::search(joined.begin(), joined.end(), searcher); at != joined.end();
           at = std::search(at + 1, joined.end(), searcher)) {
        // Only matches that cross into this run: those wholly in the carry were found before.
        const qint64 start = joinedStart + (at - joined.begin());
        if (start + n > runStart && !(more = found(start))) return;
      }
    }
    for (auto at = std::search(bytes.begin(), bytes.end(), searcher); at != bytes.end();
         at = std::search(at + 1, bytes.end(), searcher)) {
      if (!(more = found(runStart + (at - bytes.begin())))) return;
    }
    carry += std::string(bytes.substr(bytes.size() - std::min(bytes.size(), std::size_t(n - 1))));
    if (carry.size() > std::size_t(n - 1)) carry.erase(0, carry.size() - std::size_t(n - 1));
    runStart += run.size();
  });
}

}  // namespace

qint64 FindForward(const ByteLog& log, QByteArrayView needle, qint64 from) {
  qint64 match = -1;
  ForEachMatch(log, needle, std::max<qint64>(from, 0), log.Size(), [&](qint64 start) {
    match = start;
    return false;
  });
  return match;
}

qint64 FindBackward(const ByteLog& log, QByteArrayView needle, qint64 before) {
  qint64 match = -1;
  const qint64 to = std::min(log.Size(), before - 1 + needle.size());
  ForEachMatch(log, needle, 0, to, [&](qint64 start) {
    if (start >= before) return false;
    match = start;
    return true;
  });
  return match;
}

}  // namespace ui
