// A set of patterns (match_pattern.h) looked for together in the received bytes, chunk by chunk:
// texts and bytes by streaming matchers, byte by byte; expressions once per completed line (a
// line ends at LF, CR LF or a lone CR, as the receive area breaks lines), over the line decoded
// in the device's encoding without its line end. A line longer than kMaxLineBytes is matched on
// its first kMaxLineBytes. Each match is told with the pattern's index and the place in the
// chunk of the byte that completed it (for an expression, the line end's first byte).
//
// Threads: one thread at a time.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRegularExpression>
#include <cstddef>
#include <utility>
#include <vector>

#include "ui/automation/match_pattern.h"
#include "ui/automation/stream_matcher.h"
#include "ui/kit/conversions/text_encoding.h"

namespace ui {

class PatternSet {
 public:
  static constexpr qsizetype kMaxLineBytes = 64 * 1024;

  // Patterns that cannot be used (PatternProblem) never match.
  PatternSet(const std::vector<MatchPattern>& patterns, TextEncoding encoding);

  // OnMatch(std::size_t pattern, qsizetype at) for each match, in the order of the bytes.
  template <typename OnMatch>
  void Feed(QByteArrayView chunk, OnMatch&& onMatch) {
    for (qsizetype at = 0; at < chunk.size(); ++at) {
      const auto byte = static_cast<unsigned char>(chunk[at]);
      for (auto& [index, matcher] : streams_)
        if (matcher.Step(byte)) onMatch(index, at);
      if (!expressions_.empty() && TakeLineByte(byte)) {
        const QString line = DecodedLine();
        for (const auto& [index, expression] : expressions_)
          if (expression.match(line).hasMatch()) onMatch(index, at);
        line_.clear();
      }
    }
  }
  // Forgets partial matches and the line begun: only bytes fed from now on match.
  void Reset();
  bool Empty() const { return streams_.empty() && expressions_.empty(); }

 private:
  // True when the byte ends a line (line_ then holds it, without its end).
  bool TakeLineByte(unsigned char byte) {
    const bool afterCr = afterCr_;
    afterCr_ = byte == '\r';
    if (byte == '\r') return true;
    if (byte == '\n') return !afterCr;  // CR LF ended at the CR
    if (line_.size() < kMaxLineBytes) line_.append(static_cast<char>(byte));
    return false;
  }
  QString DecodedLine() const;

  TextEncoding encoding_;
  std::vector<std::pair<std::size_t, StreamMatcher>> streams_;
  std::vector<std::pair<std::size_t, QRegularExpression>> expressions_;
  QByteArray line_;
  bool afterCr_ = false;
};

}  // namespace ui
