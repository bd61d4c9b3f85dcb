// Threads: see match_pattern.h.
#include "ui/automation/match_pattern.h"
#include "ui/kit/words.h"

#include <QRegularExpression>

namespace ui {
namespace {

// Gives 0 to 15, or -1 for any other character; only the ASCII digits and letters count, in either
// case.
int HexDigit(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

}  // namespace

// Spaces go before the pairing, so they may also split a pair: "4 C" reads as 4C. The reason is
// written only on a refusal; on success the caller's string stays untouched.
std::optional<BytePattern> ParseHexPattern(const QString& text, QString* why) {
  BytePattern bytes;
  QString compact;
  for (const QChar c : text)
    if (!c.isSpace()) compact += c;
  const auto refuse = [why](const QString& reason) -> std::optional<BytePattern> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (compact.isEmpty()) return refuse(Words::tr("十六进制模式为空"));
  // The even count is what lets the loop read compact[i + 1] without a bounds check.
  if (compact.size() % 2 != 0) return refuse(Words::tr("十六进制模式应为成对的数字或 ??"));
  for (qsizetype i = 0; i < compact.size(); i += 2) {
    if (compact[i] == u'?' && compact[i + 1] == u'?') {
      bytes.push_back(kAnyByte);
      continue;
    }
    // A half wildcard such as "4?" ends up here and is refused, since '?' gives -1.
    const int high = HexDigit(compact[i]);
    const int low = HexDigit(compact[i + 1]);
    if (high < 0 || low < 0)
      return refuse(Words::tr("“%1”不是十六进制字节或 ??").arg(compact.mid(i, 2)));
    // "4C" becomes 4 * 16 + 12 = 76; the result stays within 0 to 255 and so never equals
    // kAnyByte.
    bytes.push_back(static_cast<std::int16_t>(high * 16 + low));
  }
  return bytes;
}

BytePattern TextBytePattern(const QString& text, TextEncoding encoding) {
  const QByteArray encoded = EncodeText(text, encoding);
  BytePattern bytes;
  bytes.reserve(static_cast<std::size_t>(encoded.size()));
  // Going through unsigned char matters where char is signed: byte 0xFF would otherwise widen to
  // -1, which is kAnyByte, and match everything.
  for (const char c : encoded)
    bytes.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(c)));
  return bytes;
}

// PatternSet's constructor relies on an empty answer here before it builds a matcher.
QString PatternProblem(const MatchPattern& pattern) {
  switch (pattern.kind) {
    case PatternKind::Text:
      return pattern.source.isEmpty() ? Words::tr("文本模式为空") : QString();
    case PatternKind::Expression: {
      if (pattern.source.isEmpty()) return Words::tr("表达式为空");
      const QRegularExpression expression(pattern.source);
      return expression.isValid() ? QString()
                                  : Words::tr("表达式有误：%1").arg(expression.errorString());
    }
    case PatternKind::Hex: {
      QString why;
      return ParseHexPattern(pattern.source, &why) ? QString() : why;
    }
  }
  return {};
}

QString PatternDescription(const MatchPattern& pattern) {
  switch (pattern.kind) {
    case PatternKind::Text:
      return Words::tr("文本“%1”").arg(pattern.source);
    case PatternKind::Expression:
      return Words::tr("表达式“%1”").arg(pattern.source);
    case PatternKind::Hex:
      return Words::tr("字节“%1”").arg(pattern.source);
  }
  return {};
}

}  // namespace ui
