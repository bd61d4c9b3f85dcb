// Threads: see answer_rule.h.
#include "ui/automation/answer_rule.h"

#include <optional>

#include "ui/kit/files/list_file.h"
#include "ui/kit/words.h"

namespace ui {
namespace {

// Converts answer rules to and from tab-separated lines of text. Writing puts the switch, name,
// kind and pattern first, then one field for each action; reading checks the fields in that order
// and hands the fifth and later ones to one action parser. A line that fails a check adds no rule,
// and its reason is reported with its line number.
const QString kOn = QStringLiteral("on");
const QString kOff = QStringLiteral("off");

std::optional<PatternKind> KindNamed(const QString& name) {
  for (const auto& entry : kPatternKindNames)
    if (name == QLatin1StringView(entry.name.data(), qsizetype(entry.name.size())))
      return entry.value;
  return std::nullopt;
}

QString KindName(PatternKind kind) {
  const std::string_view name = kPatternKindNames.NameOf(kind);
  return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QStringList ActionFields(const RuleActions& actions) {
  QStringList fields;
  if (!actions.reply.isEmpty())
    fields << (actions.replyHex ? QStringLiteral("reply-hex=") : QStringLiteral("reply=")) +
                  actions.reply;
  // HexRgb writes #rrggbb whatever form the colour was entered in: a rule read with highlight=red
  // is written back as highlight=#ff0000.
  if (actions.highlight.isValid())
    fields << QStringLiteral("highlight=") + actions.highlight.name(QColor::HexRgb);
  if (actions.count) fields << QStringLiteral("count");
  if (actions.beep) fields << QStringLiteral("beep");
  if (actions.captureStart) fields << QStringLiteral("capture-start");
  if (actions.captureStop) fields << QStringLiteral("capture-stop");
  if (actions.stopAutoSend) fields << QStringLiteral("stop-auto-send");
  return fields;
}

// Empty when the field is an action (taken into Actions), else why not.
QString TakeAction(const QString& field, RuleActions& actions) {
  // Only the first = splits the field, so reply=a=b gives the word reply and the value a=b. equals
  // stays -1 for a bare word, which tells count from count= further down.
  const qsizetype equals = field.indexOf(u'=');
  const QString word = equals < 0 ? field : field.left(equals);
  const QString value = equals < 0 ? QString() : field.mid(equals + 1);
  if (word == u"reply" || word == u"reply-hex") {
    if (equals < 0 || value.isEmpty()) return Words::tr("%1 后应有 = 和要发送的内容").arg(word);
    // Both reply forms share one slot. Empty values were refused above, so a non-empty reply means
    // that one was already taken.
    if (!actions.reply.isEmpty()) return Words::tr("一条规则只能有一个回复");
    actions.replyHex = word == u"reply-hex";
    if (actions.replyHex) {
      QString why;
      if (!ParseHexPattern(value, &why) || value.contains(u'?'))
        return Words::tr("回复不是十六进制字节：%1").arg(value);
    }
    actions.reply = value;
    return {};
  }
  if (word == u"highlight") {
    const QColor colour = QColor::fromString(value);
    if (!colour.isValid()) return Words::tr("“%1”不是颜色").arg(value);
    actions.highlight = colour;
    return {};
  }
  // The remaining words are plain flags: count=1 is refused here, before the names are compared.
  if (equals >= 0) return Words::tr("未知的动作“%1”").arg(field);
  if (word == u"count")
    actions.count = true;
  else if (word == u"beep")
    actions.beep = true;
  else if (word == u"capture-start")
    actions.captureStart = true;
  else if (word == u"capture-stop")
    actions.captureStop = true;
  else if (word == u"stop-auto-send")
    actions.stopAutoSend = true;
  else
    return Words::tr("未知的动作“%1”").arg(field);
  return {};
}

}  // namespace

QString AnswerRulesToText(const AnswerRuleList& rules) {
  QString text = Words::tr("# 应答规则：开关<TAB>名称<TAB>类型<TAB>模式<TAB>动作…\n");
  for (const AnswerRule& rule : rules) {
    QStringList fields{rule.enabled ? kOn : kOff, rule.name, KindName(rule.pattern.kind),
                       rule.pattern.source};
    fields << ActionFields(rule.actions);
    text += ListLineText(fields);
  }
  return text;
}

AnswerRuleList AnswerRulesFromText(const QString& text, QStringList* badLines) {
  AnswerRuleList rules;
  if (badLines) badLines->clear();
  const QStringList lines = text.split(u'\n');
  for (qsizetype number = 0; number < lines.size(); ++number) {
    const ListLine line = ReadListLine(lines[number]);
    if (line.skipped) continue;
    AnswerRule rule;
    QString why;
    const QStringList& fields = line.fields;
    std::optional<PatternKind> kind;
    // Four fixed fields and one action make five, so a rule without actions does not read back.
    if (fields.size() < 5) {
      why = Words::tr("应为以 Tab 分开的开关、名称、类型、模式和至少一个动作");
    } else if (fields[0] != kOn && fields[0] != kOff) {
      why = Words::tr("开关应为 on 或 off");
    } else if (fields[1].isEmpty()) {
      why = Words::tr("名称为空");
    } else if (!(kind = KindNamed(fields[2]))) {
      why = Words::tr("类型应为 text、regex 或 hex");
    } else {
      rule.enabled = fields[0] == kOn;
      rule.name = fields[1];
      rule.pattern = {*kind, fields[3]};
      why = PatternProblem(rule.pattern);
      // Stops at the first problem. The half-filled rule is local and is dropped below, so no rule
      // enters the list with only some of its actions.
      for (qsizetype i = 4; why.isEmpty() && i < fields.size(); ++i)
        why = TakeAction(fields[i], rule.actions);
    }
    if (!why.isEmpty()) {
      if (badLines) *badLines << BadLineText(number + 1, why);
      continue;
    }
    rules.push_back(std::move(rule));
  }
  return rules;
}

}  // namespace ui
