// Threads: see answer_rules.h.
#include "ui/automation/answer_rules.h"

#include <QTimer>
#include <utility>

#include "ui/kit/words.h"
#include "ui/send/quick_sends.h"

namespace ui {
namespace {

// Keeps the answer rules, matches received chunks against the enabled ones and carries out their
// actions. The counts, the queue of waiting actions and the pattern map all refer to rules by
// index, so the dialog's changes go through SetRules, which renews all of them together. A chunk
// passes from TakeReceived to Matched, which highlights and counts, and DoPending later does the
// actions that reach outside.
const QString kRulesKey = QStringLiteral("automation/rules");

const QString kRulesNote = Words::tr(
    "每行一条规则，各项以 Tab 分开：开关（on/off）、名称、类型（text 文本 / regex 整行表达式 / "
    "hex 十六进制，?? 为任意字节）、模式、动作…\n"
    "动作：reply=文本、reply-hex=十六进制、highlight=颜色、count、beep、capture-start、"
    "capture-stop、stop-auto-send。以 # 开头的行为注释。");

}  // namespace

AnswerRules::AnswerRules(SettingsStore& Settings, QMenu& Menu, QStatusBar& Strip, QWidget& Window,
                         ReceivedConsumers& Received, const ReceiveDisplay& Display,
                         TReceiveLogView& Area, ViewOptions& View, AnswerRulesWindow Calls)
    : QObject(&Window),
      settings_(Settings),
      strip_(Strip),
      window_(Window),
      received_(Received),
      display_(Display),
      area_(Area),
      view_(View),
      calls_(std::move(Calls)),
      dialogAction_(this) {
  QStringList bad;
  const QString stored = settings_.Value(kRulesKey).toString();
  rules_ = AnswerRulesFromText(stored, &bad);
  if (!bad.isEmpty()) {
    const QString message = Words::tr(
                                "保存的应答规则中有 %1 行无法读取，已保留其余 %2 "
                                "条；在应答规则中应用后才会覆盖原列表。\n%3")
                                .arg(bad.size())
                                .arg(rules_.size())
                                .arg(BadLinesText(bad));
    // The zero timer lets the constructor finish before a box can open, and having this as its
    // context cancels the call if the object is destroyed first.
    QTimer::singleShot(0, this, [this, message] { calls_.Warn(message); });
  }
  counts_.assign(rules_.size(), 0);
  dialogAction_.setText(Words::tr("应答规则…"));
  dialogAction_.setObjectName(QStringLiteral("AnswerRules"));
  connect(&dialogAction_, &QAction::triggered, this, &AnswerRules::OpenDialog);
  Menu.addAction(&dialogAction_);
  countLabel_.setObjectName(QStringLiteral("RuleCountLabel"));
  countLabel_.setToolTip(Words::tr("应答规则的匹配次数（自规则上次应用起）"));
  countRedraw_.setSingleShot(true);
  countRedraw_.setInterval(kCountRedrawMs);
  connect(&countRedraw_, &QTimer::timeout, this, &AnswerRules::ShowCounts);
  // Patterns are compiled for one encoding, so a change of encoding needs new ones. The rules stay
  // the same, and so their counts are kept.
  connect(&view_, &ViewOptions::EncodingChanged, this, [this] { Compile(); });
  Compile();
  ShowCounts();
}

AnswerRules::~AnswerRules() {
  if (registered_) received_.Remove(*this);
}

void AnswerRules::SetRules(AnswerRuleList Rules) {
  rules_ = std::move(Rules);
  counts_.assign(rules_.size(), 0);
  // Waiting entries are indexes into the old list; if kept, they would run the actions of
  // whichever new rule took that place.
  pending_.clear();
  settings_.SetValue(kRulesKey, AnswerRulesToText(rules_));
  settings_.Sync();
  Compile();
  ShowCounts();
  if (dialog_) dialog_->Refresh();
}

void AnswerRules::Compile() {
  std::vector<MatchPattern> patterns;
  ruleOf_.clear();
  for (std::size_t rule = 0; rule < rules_.size(); ++rule) {
    if (!rules_[rule].enabled) continue;
    patterns.push_back(rules_[rule].pattern);
    // Disabled rules leave gaps, so pattern and rule numbers differ: with rules 0 and 2 enabled
    // and 1 off, ruleOf_ is {0, 2} and a match of pattern 1 belongs to rule 2.
    ruleOf_.push_back(rule);
  }
  patterns_.reset();
  if (!patterns.empty()) patterns_.emplace(patterns, view_.Encoding());
  // The two tests against registered_ make Add and Remove run only on a change, so compiling again
  // neither registers this twice nor removes it when it was not there.
  const bool wanted = patterns_ && !patterns_->Empty();
  if (wanted && !registered_) received_.Add(*this);
  if (!wanted && registered_) received_.Remove(*this);
  registered_ = wanted;
}

void AnswerRules::TakeReceived(QByteArrayView Chunk, qint64) {
  if (!patterns_ || Chunk.isEmpty()) return;
  const bool afterCr = afterCr_;
  patterns_->Feed(Chunk, [&](std::size_t pattern, qsizetype at) {
    afterCr_ = afterCr;  // ShownLineOf reads the state the chunk began in
    Matched(ruleOf_[pattern], Chunk, at);
  });
  // Set only after Feed: for a match at offset 0 the byte before it lies in the previous chunk,
  // and ShownLineOf learns of it from this flag.
  afterCr_ = Chunk.back() == '\r';
}

qint64 AnswerRules::ShownLineOf(QByteArrayView Chunk, qsizetype At) const {
  if (!display_.Showing()) return -1;
  const qint64 last = area_.LogicalLineCount() - 1;
  if (display_.Hex()) return last;  // lines are packets there: the one the chunk went to
  // The area breaks lines as the bytes do: each line end after At started a line below it.
  qint64 below = 0;
  bool afterCr = At > 0 ? Chunk[At - 1] == '\r' : afterCr_;
  for (qsizetype i = At; i < Chunk.size(); ++i) {
    const char byte = Chunk[i];
    if (byte == '\r' || (byte == '\n' && !afterCr)) ++below;
    afterCr = byte == '\r';
  }
  return last - below;
}

void AnswerRules::Matched(std::size_t Rule, QByteArrayView Chunk, qsizetype At) {
  const RuleActions& actions = rules_[Rule].actions;
  if (actions.highlight.isValid()) {
    const qint64 line = ShownLineOf(Chunk, At);
    if (line >= 0) area_.HighlightLine(line, actions.highlight);
  }
  // Counted for every matching rule; the count action only decides whether the number is shown in
  // the strip.
  ++counts_[Rule];
  // A running timer is not restarted, or steady matches would put the redraw off for good. Matches
  // at 0, 50 and 150 ms appear together at 200 ms.
  if (actions.count && !countRedraw_.isActive()) countRedraw_.start();
  if (actions.reply.isEmpty() && !actions.beep && !actions.captureStart && !actions.captureStop &&
      !actions.stopAutoSend)
    return;
  // Only the first entry of a batch posts a turn; later ones join it. This relies on DoPending
  // emptying the whole queue.
  if (pending_.empty()) QTimer::singleShot(0, this, &AnswerRules::DoPending);
  pending_.push_back(Rule);
}

void AnswerRules::DoPending() {
  // Taken first: an action may run the event loop (a box), and matches that come meanwhile
  // post a turn of their own.
  const std::vector<std::size_t> due = std::exchange(pending_, {});
  for (const std::size_t rule : due) {
    // An earlier action in this loop may have shortened the list.
    if (rule >= rules_.size()) continue;
    const RuleActions actions = rules_[rule].actions;  // a copy: an action may change the list
    if (!actions.reply.isEmpty()) calls_.Send(actions.reply, actions.replyHex);
    if (actions.beep) calls_.Beep();
    // Stop comes before start, so a rule with both ends the running capture and begins a new one.
    // In the other order the start would do nothing while one runs, and the stop would leave none.
    if (actions.captureStop) calls_.StopCapture();
    if (actions.captureStart) calls_.StartCapture();
    if (actions.stopAutoSend) calls_.StopAutoSend();
  }
}

void AnswerRules::ShowCounts() {
  QStringList parts;
  for (std::size_t rule = 0; rule < rules_.size(); ++rule)
    if (rules_[rule].actions.count && rules_[rule].enabled)
      parts << QStringLiteral("%1 %2").arg(rules_[rule].name).arg(counts_[rule]);
  if (parts.isEmpty()) {
    countLabel_.hide();
    return;
  }
  countLabel_.setText(Words::tr("规则计数：") + parts.join(Words::tr("，")));
  // addWidget makes the strip the label's parent, so the label is added once, when there is first
  // a count to show.
  if (countLabel_.parent() != &strip_) strip_.addWidget(&countLabel_);
  countLabel_.show();
}

void AnswerRules::OpenDialog() {
  if (!dialog_) {
    ListTextForm form;
    form.kind = Words::tr("应答规则");
    form.note = kRulesNote;
    form.text = [this] { return AnswerRulesToText(rules_); };
    form.apply = [this](const QString& Text) {
      QStringList bad;
      AnswerRuleList rules = AnswerRulesFromText(Text, &bad);
      // All or nothing: one unreadable line leaves the present list and its counts untouched.
      // append below differs and takes the lines that can be read.
      if (bad.isEmpty()) SetRules(std::move(rules));
      return bad;
    };
    form.append = [this](const QString& Text, qsizetype& Taken) {
      QStringList bad;
      const AnswerRuleList read = AnswerRulesFromText(Text, &bad);
      Taken = qsizetype(read.size());
      if (!read.empty()) {
        // Works on a copy and sets the whole list, so the counts of the rules already there start
        // again too.
        AnswerRuleList rules = rules_;
        rules.insert(rules.end(), read.begin(), read.end());
        SetRules(std::move(rules));
      }
      return bad;
    };
    dialog_ = std::make_unique<ListTextDialog>(std::move(form), &window_);
    dialog_->setObjectName(QStringLiteral("AnswerRulesDialog"));
  }
  dialog_->Refresh();
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

}  // namespace ui
