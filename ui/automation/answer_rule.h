// Answer rules: when what arrives matches a rule's pattern, the rule's actions are done. A rule
// is enabled or not, has a name (the status strip counts under it), a pattern (match_pattern.h)
// and one or more actions: send a reply (text, with the send options' line ending, or
// hexadecimal digits, with their checksum), highlight the matching line in a colour, count the
// match, beep, start or stop the capture, stop auto-send. The list is kept between runs and can
// be written to and read from a plain UTF-8 file, one rule a line (list_file.h):
//
//   # comments and empty lines are skipped
//   on<TAB>login<TAB>text<TAB>login:<TAB>reply=root
//   on<TAB>errors<TAB>regex<TAB>^ERR \d+<TAB>highlight=#ffc0c0<TAB>count<TAB>beep
//   off<TAB>frame<TAB>hex<TAB>AA ?? 55<TAB>reply-hex=06<TAB>capture-start
//
// Actions: reply=TEXT, reply-hex=DIGITS, highlight=COLOUR (#rrggbb or a colour's name), count,
// beep, capture-start, capture-stop, stop-auto-send. The settings keep the same text.
//
// Threads: any; the functions hold no state.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

#include "ui/automation/match_pattern.h"

namespace ui {

struct RuleActions {
  QString reply;  // empty: none
  bool replyHex = false;
  QColor highlight;  // invalid: none
  bool count = false;
  bool beep = false;
  bool captureStart = false;
  bool captureStop = false;
  bool stopAutoSend = false;
  bool operator==(const RuleActions&) const = default;
  bool Any() const {
    return !reply.isEmpty() || highlight.isValid() || count || beep || captureStart ||
           captureStop || stopAutoSend;
  }
};

struct AnswerRule {
  bool enabled = true;
  QString name;
  MatchPattern pattern;
  RuleActions actions;
  bool operator==(const AnswerRule&) const = default;
};

using AnswerRuleList = std::vector<AnswerRule>;

QString AnswerRulesToText(const AnswerRuleList& rules);

// The rules of a file's text. A line that is not a rule is left out, and badLines tells each
// such line by its number and why ("第 3 行：没有动作"); the others are taken.
AnswerRuleList AnswerRulesFromText(const QString& text, QStringList* badLines = nullptr);

}  // namespace ui
