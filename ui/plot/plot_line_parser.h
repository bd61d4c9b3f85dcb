// Reads the numbers of one received text line for the plot. Two forms:
// - columns (the common convention): values separated by spaces, commas, semicolons or tabs, one
//   series per column; `name:value` or `name=value` names the value's series. A line that holds a
//   semicolon is taken as one whose decimal separator may be a comma ("1,5;2,25"). Text around a
//   number is let be ("23.5C", "T=21 °C"), and a number counts only where a word starts, so "ch2"
//   is a word, not a 2. A line without numbers gives nothing.
// - an expression: a regular expression with one capture group per series (a named group names
//   its series), matched once per line; a group that did not match or holds no number gives
//   nothing.
// The bytes are read as ASCII for the numbers and as UTF-8 for names and the expression.
//
// Threads: any; an object is used by one thread at a time.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// One value of a line: its series' name (empty: the column's or group's number names it).
struct PlotValue {
  std::string_view name;  // into the line, or into the parser's group names
  int column = 0;         // from 1: the value's place among the line's values, or its group
  double value = 0;
};

// The first number of Text that starts a word, as described above; DecimalComma: a comma between
// digits is the decimal point. False when there is none.
bool FirstPlotNumber(std::string_view Text, bool DecimalComma, double& Value);

class PlotLineParser {
 public:
  // The columns form.
  PlotLineParser() = default;
  // The expression form; an expression that is not valid, or has no group, reads nothing
  // (Error says why).
  explicit PlotLineParser(const QString& Expression);

  bool Valid() const { return error_.isEmpty(); }
  const QString& Error() const { return error_; }

  // The values of Line (without its line end), in their order; Values is emptied first. The
  // names point into Line or into this parser.
  void Parse(std::string_view Line, std::vector<PlotValue>& Values) const;

 private:
  void ParseColumns(std::string_view line, std::vector<PlotValue>& values) const;
  void ParseExpression(std::string_view line, std::vector<PlotValue>& values) const;

  bool expression_ = false;
  QRegularExpression pattern_;
  std::vector<std::string> groupNames_;  // UTF-8, by group number from 1 (empty: unnamed)
  QString error_;
};

}  // namespace ui
