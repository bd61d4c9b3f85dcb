// The quick sends' file form: what is written reads back the same, whatever the names and
// contents hold; a line that is not a command is told by its number, and nothing is taken.
#include <QTest>

#include "ui/sending/quick_sends.h"

using ui::QuickSend;
using ui::QuickSendList;

// Lets addColumn and QFETCH carry whole lists through the test table.
Q_DECLARE_METATYPE(QuickSendList)

class QuickSendsTest : public QObject {
  Q_OBJECT

 private slots:
  void writtenListsReadBackTheSame_data() {
    QTest::addColumn<QuickSendList>("list");
    QTest::newRow("none") << QuickSendList{};
    QTest::newRow("AT and a Modbus frame") << QuickSendList{
        {"复位", "AT+RST", false}, {"Read 10 registers", "01 03 00 00 00 0A", true}};
    // A raw tab or line break here would split the field or the line, so it has to be written as
    // an escape. The second name holds a backslash followed by the letter n, which must not read
    // back as a line break.
    QTest::newRow("escapes in names and contents")
        << QuickSendList{{"tab\there", "line one\r\nline two\n", false},
                         {"back\\slash \\n literally", "C:\\path\\to\t\\", false}};
    // Content may be empty, though a name may not. The # stands in the name, after the kind, so
    // the line does not begin with it.
    QTest::newRow("empty content, leading and trailing blanks")
        << QuickSendList{{" padded ", "", false}, {"#not a comment", "  x  ", true}};
  }
  void writtenListsReadBackTheSame() {
    QFETCH(QuickSendList, list);
    const QString text = ui::QuickSendsToText(list);
    // Filled beforehand, so the check below proves that a successful read clears the error.
    QString error = QStringLiteral("not cleared");
    QCOMPARE(ui::QuickSendsFromText(text, &error), list);
    QCOMPARE(error, QString());
    // Saved by an editor with CR LF line ends, it still reads.
    QString crlf = text;
    // Only the ends of lines change here: line breaks inside a content are already escapes.
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QCOMPARE(ui::QuickSendsFromText(crlf), list);
  }

  void handWrittenFilesWithCommentsAndBlankLines() {
    const QString text = QStringLiteral(
        "# my board\n\n"
        "text\tVersion\tAT+GMR\n"
        "   \n"
        "hex\tPing\tAA 55\n");
    QCOMPARE(ui::QuickSendsFromText(text),
             (QuickSendList{{"Version", "AT+GMR", false}, {"Ping", "AA 55", true}}));
  }

  void badLinesAreToldByNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    // The first line is good, yet the result must be empty: one bad line rejects the whole text.
    QTest::newRow("two fields") << "text\tok\tAT\ntext\tno content\n"
                                << "第 2 行：应为以 Tab 分开的三项：类型、名称、内容";
    QTest::newRow("four fields") << "hex\ta\tb\tc"
                                 << "第 1 行：应为以 Tab 分开的三项：类型、名称、内容";
    QTest::newRow("unknown kind") << "# c\nbinary\tx\t01"
                                  << "第 2 行：类型应为 text 或 hex";
    QTest::newRow("unknown escape") << "text\tx\t\\q"
                                    << "第 1 行：反斜杠后只能是 \\\\、\\t、\\r 或 \\n";
    // The text is x, a backslash, a tab and y. The tab separates first, leaving a name that ends
    // in a lone backslash, so the escape is reported and not a missing field.
    QTest::newRow("backslash at the end") << "text\tx\\\ty"
                                          << "第 1 行：反斜杠后只能是 \\\\、\\t、\\r 或 \\n";
    QTest::newRow("no name") << "text\t\tAT"
                             << "第 1 行：名称为空";
  }
  void badLinesAreToldByNumber() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString told;
    QCOMPARE(ui::QuickSendsFromText(text, &told), QuickSendList{});
    QCOMPARE(told, error);
  }
};

QTEST_APPLESS_MAIN(QuickSendsTest)
#include "quick_sends_test.moc"
