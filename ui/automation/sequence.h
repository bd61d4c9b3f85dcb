// Sequences: named lists of steps run one after the other, the whole list once, a number of
// rounds, or until stopped. A step sends text (with the send options' line ending) or
// hexadecimal digits (with their checksum) or a quick send by its name, waits a number of
// milliseconds, waits for a pattern (match_pattern.h) for at most a number of milliseconds, sets
// DTR or RTS, or sends a Break (as the 线路 menu sends one). They are kept between runs and can
// be written to and read from a plain UTF-8 file (list_file.h), a sequence's line followed by its
// steps, one a line:
//
//   sequence<TAB>login<TAB>1            (rounds: a number, or forever)
//   send<TAB>root
//   send-hex<TAB>01 03 00 00 00 0A
//   quick<TAB>status
//   wait<TAB>500
//   expect<TAB>text<TAB>Password:<TAB>3000   (text, regex or hex; the time-out in ms)
//   dtr<TAB>off                          (rts likewise; on or off)
//   break
//
// The settings keep the same text.
//
// Threads: any; the functions hold no state.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "ui/automation/match_pattern.h"

namespace ui {

enum class StepKind { SendText, SendHex, QuickSend, Wait, Expect, Dtr, Rts, Break };

struct SequenceStep {
  StepKind kind = StepKind::SendText;
  QString text;          // what is sent; the quick send's name
  MatchPattern pattern;  // Expect
  int ms = 0;            // Wait; Expect's time-out
  bool on = false;       // Dtr, Rts
  bool operator==(const SequenceStep&) const = default;
};

struct Sequence {
  static constexpr int kUntilStopped = 0;
  QString name;
  int rounds = 1;  // kUntilStopped: until stopped
  std::vector<SequenceStep> steps;
  bool operator==(const Sequence&) const = default;
};

using SequenceList = std::vector<Sequence>;

QString SequencesToText(const SequenceList& list);

// The sequences of a file's text. A line that does not read is left out and told in badLines by
// its number and why; a sequence whose own line does not read is left out with its steps, and a
// sequence without steps is told at its line.
SequenceList SequencesFromText(const QString& text, QStringList* badLines = nullptr);

// How the status strip and messages name a step ("等待 文本“login:”").
QString StepDescription(const SequenceStep& step);

}  // namespace ui
