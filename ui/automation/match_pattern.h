// What a rule or a sequence's wait looks for in the received bytes: a text (in the device's
// encoding, found wherever it arrives, also in the middle of a line), a regular expression over
// each completed line, or hexadecimal bytes with "??" for any byte. Text and bytes are found by a
// streaming matcher (stream_matcher.h) as the bytes come; an expression waits for a line's end.
//
// Threads: any; the functions hold no state.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/kit/conversions/text_encoding.h"
#include "ui/kit/name_table.h"

namespace ui {

enum class PatternKind { Text, Expression, Hex };

// How the file forms name them.
inline constexpr NameTable<PatternKind, 3> kPatternKindNames{{{
    {PatternKind::Text, "text"},
    {PatternKind::Expression, "regex"},
    {PatternKind::Hex, "hex"},
}}};

struct MatchPattern {
  PatternKind kind = PatternKind::Text;
  QString source;  // as the user wrote it
  bool operator==(const MatchPattern&) const = default;
};

// A byte to match, or kAnyByte.
inline constexpr std::int16_t kAnyByte = -1;
using BytePattern = std::vector<std::int16_t>;

// "4C 6F ?? 0D" or "4C6F??0D": pairs of hexadecimal digits or "??", spaces between pairs
// allowed anywhere. Nothing (and why, when Why is given) for anything else or for no byte at all.
std::optional<BytePattern> ParseHexPattern(const QString& text, QString* why = nullptr);

// A text's bytes in the encoding, each to be matched as it is.
BytePattern TextBytePattern(const QString& text, TextEncoding encoding);

// Why the pattern cannot be used (empty text, an expression Qt does not take, bad hexadecimal);
// empty when it can.
QString PatternProblem(const MatchPattern& pattern);

// How a message names it: the kind and the source ("文本 “login:”").
QString PatternDescription(const MatchPattern& pattern);

}  // namespace ui
