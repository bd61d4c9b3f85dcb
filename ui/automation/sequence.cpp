// Threads: see sequence.h.
#include "ui/automation/sequence.h"

#include <optional>

#include "ui/kit/conversions/integer_text.h"
#include "ui/kit/files/list_file.h"
#include "ui/kit/words.h"

namespace ui {
namespace {

// Writes sequence lists as lines of fields, reads them back, and words single steps for display.
// SequencesToText puts out a sequence line and then what StepFields gives for each step;
// SequencesFromText goes through the lines in order, keeps at most one sequence open and has
// ReadStep turn each following line into a step of it. StepFields and ReadStep are two halves of
// one format: a word or field order changed in one must change in the other, or saved lists stop
// reading. Nothing is kept between calls.
constexpr int kMaxMs = 24 * 60 * 60 * 1000;  // a day: longer is a mistake, not a wait

const QString kSequence = QStringLiteral("sequence");
const QString kForever = QStringLiteral("forever");

// Text that is no number, or is too large for an int, fails in toInt and gives nullopt like a
// value out of range. 0 passes here; ReadStep refuses it for expect itself.
std::optional<int> Milliseconds(const QString& text) {
  bool ok = false;
  const int ms = text.toInt(&ok);
  if (!ok || ms < 0 || ms > kMaxMs) return std::nullopt;
  return ms;
}

QString KindName(PatternKind kind) {
  const std::string_view name = kPatternKindNames.NameOf(kind);
  return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The comparison is exact, so "Text" is not taken for "text".
std::optional<PatternKind> KindNamed(const QString& name) {
  for (const auto& entry : kPatternKindNames)
    if (name == QLatin1StringView(entry.name.data(), qsizetype(entry.name.size())))
      return entry.value;
  return std::nullopt;
}

QStringList StepFields(const SequenceStep& step) {
  switch (step.kind) {
    case StepKind::SendText:
      return {QStringLiteral("send"), step.text};
    case StepKind::SendHex:
      return {QStringLiteral("send-hex"), step.text};
    case StepKind::QuickSend:
      return {QStringLiteral("quick"), step.text};
    case StepKind::Wait:
      return {QStringLiteral("wait"), QString::number(step.ms)};
    case StepKind::Expect:
      return {QStringLiteral("expect"), KindName(step.pattern.kind), step.pattern.source,
              QString::number(step.ms)};
    case StepKind::Dtr:
      return {QStringLiteral("dtr"), step.on ? QStringLiteral("on") : QStringLiteral("off")};
    case StepKind::Rts:
      return {QStringLiteral("rts"), step.on ? QStringLiteral("on") : QStringLiteral("off")};
    case StepKind::Break:
      return {QStringLiteral("break")};
  }
  // Reached only for a value outside StepKind, as every kind returns above.
  return {};
}

// Empty when Fields are a step (taken into Step), else why not.
QString ReadStep(const QStringList& fields, SequenceStep& step) {
  // Fields must hold at least the word; SequencesFromText has already indexed fields[0] when it
  // calls this.
  const QString& word = fields[0];
  // Count leaves out the word itself: "wait<TAB>500" has two fields and one argument. It is
  // checked before any later field is indexed.
  const auto argumentsAre = [&](qsizetype count) { return fields.size() == count + 1; };
  if (word == u"send" || word == u"send-hex" || word == u"quick") {
    if (!argumentsAre(1) || fields[1].isEmpty()) return Words::tr("%1 后应有一项内容").arg(word);
    step.kind = word == u"send"       ? StepKind::SendText
                : word == u"send-hex" ? StepKind::SendHex
                                      : StepKind::QuickSend;
    step.text = fields[1];
    if (step.kind == StepKind::SendHex) {
      // A '?' is refused even if the text parses as a pattern, since a step to send needs definite
      // bytes. By then step is partly filled, so a caller must drop it whenever a reason comes
      // back.
      if (!ParseHexPattern(step.text) || step.text.contains(u'?'))
        return Words::tr("“%1”不是十六进制字节").arg(step.text);
    }
    return {};
  }
  if (word == u"wait") {
    const std::optional<int> ms = argumentsAre(1) ? Milliseconds(fields[1]) : std::nullopt;
    // The limit stands as digits in this message and the expect one, so both change with kMaxMs.
    if (!ms) return Words::tr("wait 后应为 0 到 86400000 之间的毫秒数");
    step.kind = StepKind::Wait;
    step.ms = *ms;
    return {};
  }
  if (word == u"expect") {
    if (!argumentsAre(3)) return Words::tr("expect 后应为类型、模式和超时毫秒数");
    const std::optional<PatternKind> kind = KindNamed(fields[1]);
    if (!kind) return Words::tr("类型应为 text、regex 或 hex");
    const std::optional<int> ms = Milliseconds(fields[3]);
    // Unlike a wait, which may be 0, a time-out needs at least 1 ms.
    if (!ms || *ms == 0) return Words::tr("超时应为 1 到 86400000 之间的毫秒数");
    step.kind = StepKind::Expect;
    step.pattern = {*kind, fields[2]};
    step.ms = *ms;
    // The pattern's own check decides last: its text becomes the reason, and an empty one accepts
    // the step.
    return PatternProblem(step.pattern);
  }
  if (word == u"dtr" || word == u"rts") {
    if (!argumentsAre(1) || (fields[1] != u"on" && fields[1] != u"off"))
      return Words::tr("%1 后应为 on 或 off").arg(word);
    step.kind = word == u"dtr" ? StepKind::Dtr : StepKind::Rts;
    step.on = fields[1] == u"on";
    return {};
  }
  if (word == u"break") {
    if (!argumentsAre(0)) return Words::tr("break 后没有其他项");
    step.kind = StepKind::Break;
    return {};
  }
  return Words::tr("未知的步骤“%1”").arg(word);
}

}  // namespace

QString SequencesToText(const SequenceList& list) {
  QString text = Words::tr("# 序列：sequence<TAB>名称<TAB>轮数（数字或 forever），其后每行一步\n");
  for (const Sequence& sequence : list) {
    // kUntilStopped is 0 but is written as "forever", because the reader refuses a round count
    // below 1.
    text += ListLineText(
        {kSequence, sequence.name,
         sequence.rounds == Sequence::kUntilStopped ? kForever : QString::number(sequence.rounds)});
    for (const SequenceStep& step : sequence.steps)
      text += ListLineText(StepFields(step));
  }
  return text;
}

SequenceList SequencesFromText(const QString& text, QStringList* badLines) {
  SequenceList list;
  if (badLines) badLines->clear();
  // Without badLines the reasons are dropped, and the caller cannot tell that lines were left out.
  const auto tell = [badLines](qsizetype number, const QString& why) {
    if (badLines) *badLines << BadLineText(number, why);
  };
  // The sequence being read: its line's number, or 0 while steps belong to none taken.
  qsizetype openLine = 0;
  // Only chooses the reason given for a step with no open sequence: its sequence line was bad, or
  // there was none yet.
  bool inBadSequence = false;
  const auto close = [&] {
    if (openLine != 0 && list.back().steps.empty()) {
      tell(openLine, Words::tr("序列“%1”没有步骤").arg(list.back().name));
      list.pop_back();
    }
    openLine = 0;
  };
  const QStringList lines = text.split(u'\n');
  for (qsizetype index = 0; index < lines.size(); ++index) {
    const qsizetype number = index + 1;
    const ListLine line = ReadListLine(lines[index]);
    if (line.skipped) continue;
    const QStringList& fields = line.fields;
    if (fields[0] == kSequence) {
      // Closed before the new line is judged; otherwise the steps after a bad sequence line would
      // join the sequence before it.
      close();
      inBadSequence = true;
      int rounds = 0;
      if (fields.size() != 3) {
        tell(number, Words::tr("sequence 后应为名称和轮数"));
      } else if (fields[1].isEmpty()) {
        tell(number, Words::tr("名称为空"));
      } else if (fields[2] != kForever && (!TryStrToInt(fields[2], rounds) || rounds < 1)) {
        tell(number, Words::tr("轮数应为正整数或 forever"));
      } else {
        inBadSequence = false;
        list.push_back({fields[1], fields[2] == kForever ? Sequence::kUntilStopped : rounds, {}});
        openLine = number;
      }
      continue;
    }
    if (openLine == 0) {
      tell(number, inBadSequence ? Words::tr("所属的序列行无法读取")
                                 : Words::tr("步骤之前应有 sequence 行"));
      continue;
    }
    SequenceStep step;
    const QString why = ReadStep(fields, step);
    if (!why.isEmpty()) {
      // Only this step is left out; the sequence stays open and takes the steps after it. A caller
      // that wants all or nothing has to look at badLines.
      tell(number, why);
      continue;
    }
    list.back().steps.push_back(std::move(step));
  }
  // The last sequence has no sequence line after it to close it.
  close();
  return list;
}

QString StepDescription(const SequenceStep& step) {
  switch (step.kind) {
    case StepKind::SendText:
      return Words::tr("发送“%1”").arg(step.text);
    case StepKind::SendHex:
      return Words::tr("发送十六进制“%1”").arg(step.text);
    case StepKind::QuickSend:
      return Words::tr("快捷发送“%1”").arg(step.text);
    case StepKind::Wait:
      return Words::tr("等待 %1 ms").arg(step.ms);
    case StepKind::Expect:
      return Words::tr("等待%1").arg(PatternDescription(step.pattern));
    case StepKind::Dtr:
      return step.on ? Words::tr("升起 DTR") : Words::tr("落下 DTR");
    case StepKind::Rts:
      return step.on ? Words::tr("升起 RTS") : Words::tr("落下 RTS");
    case StepKind::Break:
      return Words::tr("发送 Break");
  }
  return {};
}

}  // namespace ui
