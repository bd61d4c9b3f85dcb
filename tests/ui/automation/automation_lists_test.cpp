// The answer rules' and the sequences' file forms: what is written reads back the same; a line
// that does not read is told by its number and why, and the others are taken; a file that is not
// UTF-8 text is refused with the line that is not.
#include <QBuffer>
#include <QTest>

#include "ui/automation/answer_rule.h"
#include "ui/automation/sequence.h"
#include "ui/kit/files/list_file.h"

using ui::AnswerRule;
using ui::AnswerRuleList;
using ui::PatternKind;
using ui::Sequence;
using ui::SequenceList;
using ui::SequenceStep;
using ui::StepKind;

namespace {

AnswerRuleList SomeRules() {
  AnswerRule login{true, QStringLiteral("登录"), {PatternKind::Text, QStringLiteral("login:")}, {}};
  login.actions.reply = QStringLiteral("root");
  // The name holds a tab, which separates the fields of a line, and a backslash, which starts an
  // escape; both must be escaped in writing for the rule to come back whole.
  AnswerRule errors{true,
                    QStringLiteral("errors\tand\\more"),
                    {PatternKind::Expression, QStringLiteral("^ERR \\d+\\t$")},
                    {}};
  errors.actions.highlight = QColor(0xff, 0xc0, 0xc0);
  errors.actions.count = true;
  errors.actions.beep = true;
  // The one disabled rule, so that "off" is written and read as well.
  AnswerRule frame{
      false, QStringLiteral("frame"), {PatternKind::Hex, QStringLiteral("AA ?? 55")}, {}};
  frame.actions.reply = QStringLiteral("06 07");
  frame.actions.replyHex = true;
  frame.actions.captureStart = true;
  frame.actions.captureStop = true;
  frame.actions.stopAutoSend = true;
  return {login, errors, frame};
}

SequenceList SomeSequences() {
  Sequence login{QStringLiteral("登录"), 1, {}};
  // The CR that ends "root\r" has to be written as an escape: left raw at the end of its line, it
  // could not be told from a CR LF line end.
  login.steps = {
      {StepKind::Expect, {}, {PatternKind::Text, QStringLiteral("login:")}, 3000, false},
      {StepKind::SendText, QStringLiteral("root\r"), {}, 0, false},
      {StepKind::Expect, {}, {PatternKind::Expression, QStringLiteral("^Linux\\t")}, 1, false},
      {StepKind::SendHex, QStringLiteral("01 03"), {}, 0, false},
      {StepKind::QuickSend, QStringLiteral("status"), {}, 0, false},
  };
  Sequence cycle{QStringLiteral("power cycle"), Sequence::kUntilStopped, {}};
  // DTR and RTS take their level from the last field, Wait and Expect their milliseconds from the
  // one before it. With the 1 above, the time-outs run from 1 ms to 86400000 ms, which is 24
  // hours.
  cycle.steps = {
      {StepKind::Dtr, {}, {}, 0, false},
      {StepKind::Wait, {}, {}, 500, false},
      {StepKind::Dtr, {}, {}, 0, true},
      {StepKind::Rts, {}, {}, 0, true},
      {StepKind::Break, {}, {}, 0, false},
      {StepKind::Expect, {}, {PatternKind::Hex, QStringLiteral("0D ?? 0A")}, 86400000, false},
  };
  return {login, cycle, {QStringLiteral("twice"), 2, {{StepKind::SendText, "x", {}, 0, false}}}};
}

}  // namespace

// Qt Test runs each private slot as a test. A QCOMPARE or QVERIFY that fails returns from the slot
// at once, so the checks after it may build on what it proved.
class AutomationListsTest : public QObject {
  Q_OBJECT

 private slots:
  void rulesAndSequencesReadBackTheSame() {
    // Filled beforehand, so that the comparison with an empty list also proves that a reading
    // without faults clears what the caller's list held.
    QStringList bad{QStringLiteral("not cleared")};
    const QString rules = ui::AnswerRulesToText(SomeRules());
    QCOMPARE(ui::AnswerRulesFromText(rules, &bad), SomeRules());
    QCOMPARE(bad, QStringList());
    const QString sequences = ui::SequencesToText(SomeSequences());
    bad = QStringList{QStringLiteral("not cleared")};
    QCOMPARE(ui::SequencesFromText(sequences, &bad), SomeSequences());
    QCOMPARE(bad, QStringList());
    // Saved by an editor with CR LF line ends, they still read.
    QString crlf = rules;
    // Changes the ends of the lines only: a line break or CR within a value stands in the text as
    // an escape and is not touched.
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QCOMPARE(ui::AnswerRulesFromText(crlf), SomeRules());
    crlf = sequences;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QCOMPARE(ui::SequencesFromText(crlf), SomeSequences());
  }

  void aRuleThatDoesNotReadIsToldByItsNumber() {
    const QString text = QStringLiteral(
        "# rules\n"
        "on\tok\ttext\tlogin:\treply=root\n"
        "on\tno action\ttext\tlogin:\n"
        "maybe\tx\ttext\ty\tcount\n"
        "on\t\ttext\ty\tcount\n"
        "on\tx\tglob\ty\tcount\n"
        "on\tx\tregex\t(\tcount\n"
        "on\tx\thex\tAG\tcount\n"
        "on\tx\ttext\ty\tcount\tjump\n"
        "on\tx\ttext\ty\thighlight=notacolour\n"
        "on\tx\ttext\ty\treply-hex=0?\n"
        "on\tx\ttext\ty\treply=a\treply=b\n"
        "on\tx\tregex\t\\d+\\\\.\tcount\n"
        "\n"
        "off\tlast\thex\t0D 0A\tbeep\tcount\n");
    QStringList bad;
    const AnswerRuleList rules = ui::AnswerRulesFromText(text, &bad);
    QCOMPARE(rules.size(), std::size_t(3));
    QCOMPARE(rules[0].name, QStringLiteral("ok"));
    // A backslash before anything but \\, t, r and n is itself: an expression reads as written.
    QCOMPARE(rules[1].pattern.source, QStringLiteral("\\d+\\."));
    QCOMPARE(rules[2].name, QStringLiteral("last"));
    QVERIFY(!rules[2].enabled);
    // Has to come before the loop, which uses the index into bad for numbers too; an eleventh
    // message would read past the array.
    QCOMPARE(bad.size(), 10);
    const int numbers[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < bad.size(); ++i)
      QVERIFY2(bad[i].startsWith(QStringLiteral("第 %1 行：").arg(numbers[i])), qPrintable(bad[i]));
    QVERIFY2(bad[0].contains(QStringLiteral("至少一个动作")), qPrintable(bad[0]));
    QVERIFY2(bad[4].contains(QStringLiteral("表达式有误")), qPrintable(bad[4]));
    QVERIFY2(bad[6].contains(QStringLiteral("jump")), qPrintable(bad[6]));
  }

  void aSequenceLineThatDoesNotReadTakesItsStepsWithIt() {
    const QString text = QStringLiteral(
        "send\torphan\n"                // 1: before any sequence
        "sequence\tgood\t2\n"           // 2
        "send\troot\n"                  // 3
        "expect\ttext\tlogin:\t0\n"     // 4: no time-out
        "wait\t-5\n"                    // 5
        "dtr\tup\n"                     // 6
        "fly\taway\n"                   // 7
        "sequence\tbad rounds\tmany\n"  // 8
        "send\tlost\n"                  // 9: its sequence did not read
        "sequence\tempty\tforever\n"    // 10: no steps
        "sequence\tlast\tforever\n"     // 11
        "expect\tregex\t^$\t100\n");    // 12
    QStringList bad;
    const SequenceList list = ui::SequencesFromText(text, &bad);
    QCOMPARE(list.size(), std::size_t(2));
    QCOMPARE(list[0].name, QStringLiteral("good"));
    QCOMPARE(list[0].rounds, 2);
    QCOMPARE(list[0].steps.size(), std::size_t(1));
    QCOMPARE(list[1].name, QStringLiteral("last"));
    QCOMPARE(list[1].rounds, Sequence::kUntilStopped);
    const int numbers[] = {1, 4, 5, 6, 7, 8, 9, 10};
    QCOMPARE(bad.size(), int(std::size(numbers)));
    for (int i = 0; i < bad.size(); ++i)
      QVERIFY2(bad[i].startsWith(QStringLiteral("第 %1 行：").arg(numbers[i])), qPrintable(bad[i]));
    QVERIFY2(bad[6].contains(QStringLiteral("所属的序列行")), qPrintable(bad[6]));
    QVERIFY2(bad[7].contains(QStringLiteral("没有步骤")), qPrintable(bad[7]));
  }

  void aFileThatIsNotUtf8IsRefusedWithItsLine() {
    QByteArray bytes = "\xEF\xBB\xBF# rules\non\tok\ttext\tlogin:\treply=root\n";
    // QBuffer reads the array it is given by pointer, so the array must outlive it.
    QBuffer good(&bytes);
    good.open(QIODevice::ReadOnly);
    const ui::ListFileText read = ui::ReadListFile(good, QStringLiteral("应答规则"));
    QCOMPARE(read.refused, QString());
    QVERIFY(read.text.startsWith(u'#'));  // the byte-order mark is skipped
    QCOMPARE(ui::AnswerRulesFromText(read.text).size(), std::size_t(1));

    QByteArray gbk = "# rules\non\tok\ttext\t\xB5\xC7\xC2\xBC\treply=root\n";
    QBuffer bad(&gbk);
    bad.open(QIODevice::ReadOnly);
    const ui::ListFileText refused = ui::ReadListFile(bad, QStringLiteral("应答规则"));
    // No part of a refused file is handed on, not even the readable first line.
    QCOMPARE(refused.text, QString());
    QVERIFY2(refused.refused.startsWith(QStringLiteral("第 2 行不是 UTF-8 文本")),
             qPrintable(refused.refused));
  }
};

// Without a GUI application the test needs no display; QColor is a plain value and works without
// one.
QTEST_GUILESS_MAIN(AutomationListsTest)
#include "automation_lists_test.moc"
