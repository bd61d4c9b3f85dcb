// Threads: see pattern_set.h.
#include "ui/automation/pattern_set.h"

#include "ui/receive/receive_area/char_stream.h"

namespace ui {

// Each matcher keeps its pattern's place in the input, so skipping an unusable one shifts nothing:
// with a bad pattern 0, a match of the next is still told as 1.
PatternSet::PatternSet(const std::vector<MatchPattern>& patterns, TextEncoding encoding)
    : encoding_(encoding) {
  for (std::size_t index = 0; index < patterns.size(); ++index) {
    const MatchPattern& pattern = patterns[index];
    if (!PatternProblem(pattern).isEmpty()) continue;
    switch (pattern.kind) {
      case PatternKind::Text:
        streams_.emplace_back(index, StreamMatcher(TextBytePattern(pattern.source, encoding)));
        break;
      case PatternKind::Hex:
        // The dereference holds because PatternProblem has just parsed the same source
        // successfully.
        streams_.emplace_back(index, StreamMatcher(*ParseHexPattern(pattern.source)));
        break;
      case PatternKind::Expression: {
        QRegularExpression expression(pattern.source);
        // Compiles the expression now instead of during the first matches.
        expression.optimize();
        expressions_.emplace_back(index, std::move(expression));
        break;
      }
    }
  }
}

// With afterCr_ cleared, an LF fed first ends an empty line, even if a CR came just before the
// reset.
void PatternSet::Reset() {
  for (auto& stream : streams_)
    stream.second.Reset();
  line_.clear();
  afterCr_ = false;
}

QString PatternSet::DecodedLine() const {
  // As the area decodes it: a character cut at the line's end does not reach into the next.
  CharStream decoder(encoding_);
  QString text;
  text.reserve(line_.size());
  char16_t units[CharStream::kMaxOut];
  for (const char byte : line_) {
    const int count = decoder.Feed(byte, units);
    text.append(reinterpret_cast<const QChar*>(units), count);
  }
  return text;
}

}  // namespace ui
