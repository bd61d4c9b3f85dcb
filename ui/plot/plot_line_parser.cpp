/*
 * Reads the numbers of one text line in one of two ways: by fields, with optional names before ':'
 * or '=', or by the capture groups of a regular expression. Both ways end in FirstPlotNumber,
 * which looks for a place where a number may start and lets NumberAt read it. Parse keeps nothing
 * between lines, so a name never carries over to the next one.
 */
#include "ui/plot/plot_line_parser.h"
#include "ui/kit/words.h"

#include <array>
#include <charconv>

namespace ui {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// A byte that continues a word: a number right after one is part of that word.
bool InWord(char c) {
  return IsDigit(c) || IsAsciiLetter(c) || c == '_' || c == '.';
}
// A semicolon in the line frees the comma to be a decimal sign: "1,5;2,5" is 1.5 and 2.5, while
// "1,5" alone is 1 and 5.
bool IsSeparator(char c, bool semicolons) {
  return c == ' ' || c == '\t' || c == ';' || (c == ',' && !semicolons);
}
// What a series' name may start with: a letter, '_', or a byte of a UTF-8 character ("温度").
bool StartsName(char c) {
  return IsAsciiLetter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// The number that starts at `at`, when one does: sign, digits with a decimal point (or comma),
// exponent; at least one digit before the exponent.
bool NumberAt(std::string_view text, std::size_t at, bool decimalComma, double& value) {
  std::size_t i = at;
  const std::size_t n = text.size();
  std::array<char, 64> buffer{};
  std::size_t length = 0;
  // Characters past the buffer's end are dropped here; the full buffer is what tells of it later,
  // so a number that fills it exactly is refused as well.
  auto put = [&](char c) {
    if (length < buffer.size()) buffer[length++] = c;
  };
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') put('-');  // from_chars takes no '+'
    ++i;
  }
  int digits = 0;
  while (i < n && IsDigit(text[i])) {
    put(text[i++]);
    ++digits;
  }
  // A digit must follow the sign, so a comma that ends a number is left alone. The buffer gets a
  // point either way, as from_chars knows no decimal comma.
  if (i + 1 < n && (text[i] == '.' || (decimalComma && text[i] == ',')) && IsDigit(text[i + 1])) {
    put('.');
    ++i;
    while (i < n && IsDigit(text[i])) {
      put(text[i++]);
      ++digits;
    }
  } else if (i < n && text[i] == '.' && digits > 0) {
    ++i;  // "1." is 1
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < n && (text[e] == '-' || text[e] == '+')) ++e;
    // Without a digit after it the 'e' is no exponent: "5em" reads as 5.
    if (e < n && IsDigit(text[e])) {
      put('e');
      if (text[i + 1] == '-') put('-');
      while (e < n && IsDigit(text[e]))
        put(text[e++]);
    }
  }
  if (length == buffer.size()) return false;  // no reading keeps such a number whole
  const auto result = std::from_chars(buffer.data(), buffer.data() + length, value);
  // A value out of double's range, such as 1e999, fails here.
  return result.ec == std::errc();
}

}  // namespace

bool FirstPlotNumber(std::string_view text, bool decimalComma, double& value) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool starts = IsDigit(c) || ((c == '-' || c == '+' || c == '.') && i + 1 < text.size() &&
                                       (IsDigit(text[i + 1]) || text[i + 1] == '.'));
    if (!starts) continue;
    // A sign after a word belongs to it too: "a-5" gives no number. This also passes over the
    // remaining digits of a number that NumberAt refused, so its tail is not read as another.
    if (i > 0 && InWord(text[i - 1])) {
      // Inside a word ("ch2", "v1.2"): on to the word's end.
      while (i + 1 < text.size() && InWord(text[i + 1]))
        ++i;
      continue;
    }
    if (NumberAt(text, i, decimalComma, value)) return true;
  }
  return false;
}

PlotLineParser::PlotLineParser(const QString& expression)
    : expression_(true), pattern_(expression) {
  if (!pattern_.isValid()) {
    error_ = pattern_.errorString();
    return;
  }
  if (pattern_.captureCount() < 1) {
    error_ = Words::tr("表达式中没有捕获组");
    return;
  }
  pattern_.optimize();
  // Entry 0 stands for the whole match, so names[group] fits the group's number, while groupNames_
  // starts at group 1.
  const QStringList names = pattern_.namedCaptureGroups();
  for (int group = 1; group <= pattern_.captureCount(); ++group)
    groupNames_.push_back(group < names.size() ? names[group].toStdString() : std::string());
}

// The names in values are views, into line for fields and into groupNames_ for an expression. They
// must be used before either changes; PlotFeed stores them before it clears its line.
void PlotLineParser::Parse(std::string_view line, std::vector<PlotValue>& values) const {
  values.clear();
  if (expression_)
    ParseExpression(line, values);
  else
    ParseColumns(line, values);
}

void PlotLineParser::ParseColumns(std::string_view line, std::vector<PlotValue>& values) const {
  const bool semicolons = line.find(';') != std::string_view::npos;
  std::string_view pendingName;  // "name:" with its value in the next field
  bool pending = false;
  std::string_view lastWord;  // a field without a number, which a lone ":" names
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsSeparator(line[at], semicolons))
      ++at;
    std::size_t end = at;
    while (end < line.size() && !IsSeparator(line[end], semicolons))
      ++end;
    if (end == at) break;
    const std::string_view field = line.substr(at, end - at);
    at = end;

    std::string_view name;
    std::string_view text = field;
    const std::size_t mark = field.find_first_of(":=");
    if (mark != std::string_view::npos) {
      const std::string_view before = Trimmed(field.substr(0, mark));
      if (before.empty() && !lastWord.empty() && StartsName(lastWord.front())) {
        name = lastWord;  // "Temp : 21"
        text = field.substr(mark + 1);
      } else if (!before.empty() && StartsName(before.front())) {
        name = before;
        text = field.substr(mark + 1);
      }
      if (!name.empty() && text.empty()) {
        pendingName = name;  // "Temp: 21"
        pending = true;
        continue;
      }
    }
    double value = 0;
    // A field without a number also ends the wait for a value: in "Temp: n/a 21" the 21 has no
    // name.
    if (!FirstPlotNumber(text, semicolons, value)) {
      lastWord = field;
      pending = false;
      continue;
    }
    if (name.empty() && pending) name = pendingName;
    pending = false;
    lastWord = {};
    // The position counts values, not fields: in "a 5 b 6" the 6 is number 2.
    values.push_back({name, static_cast<int>(values.size()) + 1, value});
  }
}

void PlotLineParser::ParseExpression(std::string_view line, std::vector<PlotValue>& values) const {
  if (!error_.isEmpty()) return;
  const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  const QRegularExpressionMatch match = pattern_.match(text);
  if (!match.hasMatch()) return;
  for (int group = 1; group <= pattern_.captureCount(); ++group) {
    const QString captured = match.captured(group);
    // Empty for a group that took no part in the match, or matched no text.
    if (captured.isEmpty()) continue;
    const QByteArray bytes = captured.toUtf8();
    const std::string_view groupText(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A group that holds a comma and no point reads the comma as the decimal point.
    const bool comma = groupText.find(',') != std::string_view::npos &&
                       groupText.find('.') == std::string_view::npos;
    double value = 0;
    if (!FirstPlotNumber(groupText, comma, value)) continue;
    const std::string& name = groupNames_[static_cast<std::size_t>(group - 1)];
    // The group's own number is kept, so a group without a value does not shift those after it.
    values.push_back({std::string_view(name), group, value});
  }
}

}  // namespace ui
