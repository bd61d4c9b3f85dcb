// Matching as the rules and the sequences' waits do it: texts and bytes found as they come,
// whichever byte a chunk ends at (every split of each stream is tried, and one byte at a time),
// "??" for any byte, patterns longer than a word of positions, overlapping matches; expressions
// once per completed line, whatever the line end; text in a multi-byte encoding split in the
// middle of a character.
#include <QTest>
#include <vector>

#include "ui/automation/match_pattern.h"
#include "ui/automation/pattern_set.h"
#include "ui/kit/conversions/text_encoding.h"

namespace {

using ui::MatchPattern;
using ui::PatternKind;
using ui::TextEncoding;

struct Hit {
  std::size_t pattern;
  qsizetype at;  // in the whole stream
  bool operator==(const Hit&) const = default;
};

char* toString(const std::vector<Hit>& hits) {
  QByteArray text;
  for (const Hit& hit : hits)
    text +=
        "(" + QByteArray::number(qulonglong(hit.pattern)) + "," + QByteArray::number(hit.at) + ")";
  return qstrdup(text.isEmpty() ? "none" : text.constData());
}

// The stream fed in the chunks that the cuts make; where each match ended in the stream.
std::vector<Hit> Matches(const std::vector<MatchPattern>& patterns, TextEncoding encoding,
                         const QByteArray& stream, const std::vector<qsizetype>& cuts) {
  ui::PatternSet set(patterns, encoding);
  std::vector<Hit> hits;
  qsizetype from = 0;
  std::vector<qsizetype> ends = cuts;
  ends.push_back(stream.size());
  for (const qsizetype to : ends) {
    const QByteArrayView chunk(stream.constData() + from, to - from);
    set.Feed(chunk, [&](std::size_t pattern, qsizetype at) {
      hits.push_back({pattern, from + at});
    });
    from = to;
  }
  return hits;
}

struct Case {
  const char* name;
  std::vector<MatchPattern> patterns;
  TextEncoding encoding;
  QByteArray stream;
  std::vector<Hit> expected;
};

MatchPattern Text(const QString& source) {
  return {PatternKind::Text, source};
}
MatchPattern Expression(const QString& source) {
  return {PatternKind::Expression, source};
}
MatchPattern Hex(const QString& source) {
  return {PatternKind::Hex, source};
}

std::vector<Case> Cases() {
  const QByteArray longPattern = QByteArray(70, 'x') + "END";  // two words of positions
  const QByteArray gbkLogin = ui::EncodeText(QStringLiteral("登录："), TextEncoding::Gbk);
  return {
      {"a prompt in a boot log",
       {Text("login:")},
       TextEncoding::Utf8,
       "U-Boot 2023.01\r\nStarting kernel\r\nboard login: ",
       {{0, 44}}},
      {"overlapping matches, each told",
       {Text("aa")},
       TextEncoding::Utf8,
       "aaaa",
       {{0, 1}, {0, 2}, {0, 3}}},
      {"a near miss starts again at the right byte",
       {Text("abac")},
       TextEncoding::Utf8,
       "ababac",
       {{0, 5}}},
      {"wildcards match any byte, zero and 0xFF included",
       {Hex("AA ?? 55")},
       TextEncoding::Utf8,
       QByteArray("\xAA\x00\x55\xAA\xFF\x55\xAA\x55", 8),
       {{0, 2}, {0, 5}}},
      {"hex without spaces, wildcard at both ends",
       {Hex("??0D0A??")},
       TextEncoding::Utf8,
       "ab\r\ncd",
       {{0, 4}}},
      {"a pattern longer than one word of positions",
       {Text(QString::fromLatin1(longPattern))},
       TextEncoding::Utf8,
       QByteArray(75, 'x') + "END" + QByteArray(70, 'x') + "EN",
       {{0, 77}}},
      {"several patterns, told in the order of the bytes",
       {Text("OK"), Hex("0D 0A"), Text("ERROR")},
       TextEncoding::Utf8,
       "OK\r\nERROR\r\n",
       {{0, 1}, {1, 3}, {2, 8}, {1, 10}}},
      {"an expression per completed line, at the line end's first byte",
       {Expression("^Linux \\S+ \\d+\\.\\d+")},
       TextEncoding::Utf8,
       "uname -a\r\nLinux board 6.1.0\r\nLinux board 6.1 (no end yet)",
       {{0, 27}}},
      {"lone CR, lone LF and CR LF each end one line",
       {Expression("^$"), Expression("^x$")},
       TextEncoding::Utf8,
       "x\rx\nx\r\n\n",
       {{1, 1}, {1, 3}, {1, 5}, {0, 7}}},
      {"an expression sees a line without its end, and not across lines",
       {Expression("a.b"), Expression("b$")},
       TextEncoding::Utf8,
       "a\nb\r\na-b\r\n",
       {{1, 3}, {0, 8}, {1, 8}}},
      {"text in GBK, split anywhere in its two-byte characters",
       {Text(QStringLiteral("登录："))},
       TextEncoding::Gbk,
       "\r\n" + gbkLogin + " ",
       {{0, 1 + gbkLogin.size()}}},
      {"text in UTF-8, three bytes a character",
       {Text(QStringLiteral("密码："))},
       TextEncoding::Utf8,
       QStringLiteral("请输入密码：").toUtf8(),
       {{0, 17}}},
      {"an expression over a line in GBK",
       {Expression(QStringLiteral("^用户\\d+$"))},
       TextEncoding::Gbk,
       ui::EncodeText(QStringLiteral("用户42\r\n用户x\r\n"), TextEncoding::Gbk),
       {{0, 6}}},
      {"patterns that cannot be used never match; the others still do",
       {Expression("("), Hex("4"), Text(""), Text("ok")},
       TextEncoding::Utf8,
       "(4ok\n",
       {{3, 3}}},
  };
}

}  // namespace

class PatternMatchingTest : public QObject {
  Q_OBJECT

 private slots:
  void everySplitOfEveryStreamFindsTheSameMatches() {
    for (const Case& c : Cases()) {
      const QByteArray name(c.name);
      QCOMPARE(Matches(c.patterns, c.encoding, c.stream, {}), c.expected);
      for (qsizetype cut = 1; cut < c.stream.size(); ++cut) {
        const std::vector<Hit> hits = Matches(c.patterns, c.encoding, c.stream, {cut});
        if (hits != c.expected)
          QFAIL(qPrintable(name + " cut at " + QByteArray::number(cut) + ": " + toString(hits)));
      }
      std::vector<qsizetype> everyByte;
      for (qsizetype cut = 1; cut < c.stream.size(); ++cut)
        everyByte.push_back(cut);
      const std::vector<Hit> bytewise = Matches(c.patterns, c.encoding, c.stream, everyByte);
      if (bytewise != c.expected) QFAIL(qPrintable(name + " byte by byte: " + toString(bytewise)));
    }
  }

  void resetForgetsWhatCameBefore() {
    ui::PatternSet set({Text("login:"), Expression("^done$")}, TextEncoding::Utf8);
    int hits = 0;
    const auto count = [&](std::size_t, qsizetype) { ++hits; };
    set.Feed("log", count);
    set.Feed("do", count);
    set.Reset();
    set.Feed("in:ne\n", count);
    QCOMPARE(hits, 0);
    set.Feed("login:done\n", count);
    QCOMPARE(hits, 1);  // "login:done" is not the line "done"
  }

  void hexPatternsAreTakenOrRefusedWithAReason_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("bytes");  // empty: refused
    QTest::newRow("spaced") << "4C 6F ?? 0d" << QList<int>{0x4C, 0x6F, -1, 0x0D};
    QTest::newRow("packed, spaces anywhere") << " 4C6 F??" << QList<int>{0x4C, 0x6F, -1};
    QTest::newRow("odd count") << "4C 6" << QList<int>{};
    QTest::newRow("one question mark") << "4C ?F" << QList<int>{};
    QTest::newRow("not a digit") << "4G" << QList<int>{};
    QTest::newRow("empty") << "   " << QList<int>{};
  }
  void hexPatternsAreTakenOrRefusedWithAReason() {
    QFETCH(QString, text);
    QFETCH(QList<int>, bytes);
    QString why;
    const std::optional<ui::BytePattern> parsed = ui::ParseHexPattern(text, &why);
    if (bytes.isEmpty()) {
      QVERIFY(!parsed);
      QVERIFY(!why.isEmpty());
      QCOMPARE(ui::PatternProblem(Hex(text)), why);
      return;
    }
    QVERIFY2(parsed, qPrintable(why));
    QCOMPARE(QList<int>(parsed->begin(), parsed->end()), bytes);
    QCOMPARE(ui::PatternProblem(Hex(text)), QString());
  }
};

QTEST_GUILESS_MAIN(PatternMatchingTest)
#include "pattern_matching_test.moc"
