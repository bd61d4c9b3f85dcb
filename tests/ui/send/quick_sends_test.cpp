// The quick sends' file form: what is written reads back the same, whatever the names and
// contents hold; a line that is not a command is told by its number and the others are taken;
// a file that is not UTF-8 text, or is larger than a list could be, is not read at all.
#include <QBuffer>
#include <QTest>

#include "ui/send/quick_sends.h"

using ui::QuickSend;
using ui::QuickSendList;

// Checks the conversion between a list and its text, the reading of a whole file, and the message
// built from bad lines, with no window or device. Each slot ending in _data fills a table, and Qt
// Test runs the slot of the same name once per row, fetching the columns by name. Those columns
// hold their values as QVariant, so the list type has to be declared as a metatype first. Bad
// lines come back beside the entries taken, while a refused file gives a reason and no entries.
Q_DECLARE_METATYPE(QuickSendList)

class QuickSendsTest : public QObject {
  Q_OBJECT

 private slots:
  void writtenListsReadBackTheSame_data() {
    QTest::addColumn<QuickSendList>("list");
    QTest::newRow("none") << QuickSendList{};
    QTest::newRow("AT and a Modbus frame") << QuickSendList{
        {"复位", "AT+RST", false}, {"Read 10 registers", "01 03 00 00 00 0A", true}};
    // Tabs part the fields and line ends part the entries, so both must be escaped to survive. The
    // backslash followed by a plain n must come back as two characters, and a final backslash must
    // not be taken for half an escape.
    QTest::newRow("escapes in names and contents")
        << QuickSendList{{"tab\there", "line one\r\nline two\n", false},
                         {"back\\slash \\n literally", "C:\\path\\to\t\\", false}};
    QTest::newRow("empty content, leading and trailing blanks")
        << QuickSendList{{" padded ", "", false}, {"#not a comment", "  x  ", true}};
  }
  void writtenListsReadBackTheSame() {
    QFETCH(QuickSendList, list);
    const QString text = ui::QuickSendsToText(list);
    // Starts filled, so the comparison below also proves that a clean read empties the caller's
    // list.
    QStringList bad{QStringLiteral("not cleared")};
    QCOMPARE(ui::QuickSendsFromText(text, &bad), list);
    QCOMPARE(bad, QStringList());
    // Saved by an editor with CR LF line ends, it still reads.
    QString crlf = text;
    // A CR left on the line would end up in the last field, and the lists would differ.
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

  void badLinesAreToldByNumberAndTheOthersTaken_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QuickSendList>("taken");
    QTest::addColumn<QStringList>("bad");
    const QString fields = QStringLiteral("应为以 Tab 分开的三项：类型、名称、内容");
    const QString escape = QStringLiteral("反斜杠后只能是 \\\\、\\t、\\r 或 \\n");
    QTest::newRow("one bad line of three")
        << "text\tone\tAT\ntext\tno content\nhex\tthree\t01"
        << QuickSendList{{"one", "AT", false}, {"three", "01", true}}
        << QStringList{"第 2 行：" + fields};
    // A tab inside the content has to be written as an escape; a bare one makes a fourth field and
    // costs the whole line.
    QTest::newRow("four fields") << "hex\ta\tb\tc" << QuickSendList{}
                                 << QStringList{"第 1 行：" + fields};
    QTest::newRow("unknown kind, after a comment")
        << "# c\nbinary\tx\t01\ntext\ty\tz" << QuickSendList{{"y", "z", false}}
        << QStringList{"第 2 行：类型应为 text 或 hex"};
    QTest::newRow("unknown escape")
        << "text\tx\t\\q" << QuickSendList{} << QStringList{"第 1 行：" + escape};
    // The backslash ends the name field and does not escape the tab after it; otherwise two fields
    // would remain and the other message would be told.
    QTest::newRow("backslash at the end")
        << "text\tx\\\ty" << QuickSendList{} << QStringList{"第 1 行：" + escape};
    // CR LF counts as one line end and the blank third line is counted, so the last bad line is
    // number 4.
    QTest::newRow("no name, and a later bad line")
        << "text\t\tAT\r\ntext\tok\tATI\r\n\r\nnonsense\r\n"
        << QuickSendList{{"ok", "ATI", false}}
        << QStringList{"第 1 行：名称为空", "第 4 行：" + fields};
  }
  void badLinesAreToldByNumberAndTheOthersTaken() {
    QFETCH(QString, text);
    QFETCH(QuickSendList, taken);
    QFETCH(QStringList, bad);
    QStringList told;
    QCOMPARE(ui::QuickSendsFromText(text, &told), taken);
    QCOMPARE(told, bad);
  }

  void aFileIsReadOnlyWhenItIsUtf8TextOfAListsSize_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QuickSendList>("taken");
    QTest::addColumn<QString>("refused");
    const QByteArray line = "text\t\xE5\xA4\x8D\xE4\xBD\x8D\tAT+RST\n";  // 复位
    const QuickSendList reset{{"复位", "AT+RST", false}};
    QTest::newRow("UTF-8") << line << reset << QString();
    // If the mark stayed, it would stick to the first line's type, and that line would be told as
    // bad.
    QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + line << reset << QString();
    // The good first line is not taken either: one undecodable line refuses the whole file.
    QTest::newRow("GBK, on the second line")
        << line + "text\t\xB8\xB4\xCE\xBB\tAT+RST\n"
        << QuickSendList{} << "第 2 行不是 UTF-8 文本；快捷发送文件应以 UTF-8 保存。";
    QTest::newRow("a character cut off at the end")
        << line + "text\tx\t\xE5\xA4" << QuickSendList{}
        << "第 2 行不是 UTF-8 文本；快捷发送文件应以 UTF-8 保存。";
    // Up to the bound a file is read; one byte past it, not at all.
    QByteArray full = line;
    // The filler is blank lines, which give neither entries nor bad lines, so size alone decides
    // between this row and the next.
    full.append(QByteArray(ui::QuickSendFile::kMaxFileBytes - line.size(), '\n'));
    QTest::newRow("1 MiB") << full << reset << QString();
    QTest::newRow("1 MiB and a byte") << full + '\n'
                                      << QuickSendList{} << "文件大于 1 MiB，不像快捷发送列表。";
  }
  void aFileIsReadOnlyWhenItIsUtf8TextOfAListsSize() {
    QFETCH(QByteArray, bytes);
    QFETCH(QuickSendList, taken);
    QFETCH(QString, refused);
    QBuffer file(&bytes);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ui::QuickSendFile read = ui::ReadQuickSendFile(file);
    QCOMPARE(read.refused, refused);
    QCOMPARE(read.list, taken);
    // A refusal is told in its own field, never as a bad line.
    QCOMPARE(read.badLines, QStringList());
  }

  void aLongListOfBadLinesIsToldInPart() {
    QStringList bad;
    for (int i = 1; i <= 12; ++i)
      bad << QStringLiteral("第 %1 行：名称为空").arg(i);
    const QStringList shown = ui::BadLinesText(bad).split(u'\n');
    // Ten of the twelve lines are shown, and an eleventh counts the other two.
    QCOMPARE(shown.size(), 11);
    QCOMPARE(shown.mid(0, 10), bad.mid(0, 10));
    QCOMPARE(shown.back(), QStringLiteral("……另有 2 行"));
    QCOMPARE(ui::BadLinesText(bad.mid(0, 2)), bad[0] + u'\n' + bad[1]);
  }
};

// These checks need no event loop or widgets, so no application object is made.
QTEST_APPLESS_MAIN(QuickSendsTest)
#include "quick_sends_test.moc"
