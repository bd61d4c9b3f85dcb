// Reading a line's numbers for the plot, as a table: the separators, named pairs, the forms of a
// number, decimal commas in a line of semicolons, text around the numbers, and the expression
// form. Each value reads "name=value", or "#column=value" for an unnamed one.
#include <QLocale>
#include <QTest>

#include "ui/plot/plot_line_parser.h"

namespace {

// A null expression picks the default parser, which reads columns; any other string, even an empty
// one that is not null, goes to the expression constructor. Both tests read through here, so a row
// and a failing expression are judged by the same path.
QStringList Read(const QByteArray& line, const QString& expression) {
  const ui::PlotLineParser parser =
      expression.isNull() ? ui::PlotLineParser() : ui::PlotLineParser(expression);
  std::vector<ui::PlotValue> values;
  parser.Parse(std::string_view(line.constData(), static_cast<std::size_t>(line.size())), values);
  QStringList read;
  for (const ui::PlotValue& value : values) {
    const QString name =
        value.name.empty()
            ? QStringLiteral("#%1").arg(value.column)
            : QString::fromUtf8(value.name.data(), static_cast<qsizetype>(value.name.size()));
    // The shortest digits that read back to the same double keep the expected texts plain: 21.5
    // stays 21.5 and 1e3 becomes 1000, while 6.02e+23 keeps its exponent.
    read << name + QLatin1Char('=') +
                QString::number(value.value, 'g', QLocale::FloatingPointShortest);
  }
  return read;
}

}  // namespace

class PlotLineParserTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this with the function of the same name without _data and runs that once for
  // each row. The column names and types here must match its QFETCH lines.
  void readsTheLinesNumbers_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expression");  // null: the columns form
    QTest::addColumn<QStringList>("values");
    // Default-constructed and so null, which is what Read() tests for.
    const QString columns;
    // The doubled space makes no empty column: 3 is column 3, not 4.
    QTest::newRow("spaces") << QByteArray("1 2  3") << columns
                            << QStringList{"#1=1", "#2=2", "#3=3"};
    QTest::newRow("commas") << QByteArray("1,2,3") << columns
                            << QStringList{"#1=1", "#2=2", "#3=3"};
    QTest::newRow("tabs and a trailing separator")
        << QByteArray("1\t2\t") << columns << QStringList{"#1=1", "#2=2"};
    QTest::newRow("semicolons") << QByteArray("1;2;3") << columns
                                << QStringList{"#1=1", "#2=2", "#3=3"};
    // A comma with a space after it counts as one separator, so 2.5 is column 2.
    QTest::newRow("comma and space")
        << QByteArray("1.5, 2.5") << columns << QStringList{"#1=1.5", "#2=2.5"};
    QTest::newRow("name:value pairs, the plotter's")
        << QByteArray("temp:21.5 hum:40") << columns << QStringList{"temp=21.5", "hum=40"};
    QTest::newRow("name=value pairs with commas")
        << QByteArray("a=1,b=-2,c=3") << columns << QStringList{"a=1", "b=-2", "c=3"};
    QTest::newRow("a name with its value after a space")
        << QByteArray("Temp: 23.5 Hum: 40") << columns << QStringList{"Temp=23.5", "Hum=40"};
    QTest::newRow("a lone colon names by the word before it")
        << QByteArray("speed : 12") << columns << QStringList{"speed=12"};
    // Named values take up a place too: x is the first, so the 7 is #2 and not #1.
    QTest::newRow("named and unnamed mixed: a column is its place")
        << QByteArray("x:1 7 y:2") << columns << QStringList{"x=1", "#2=7", "y=2"};
    QTest::newRow("a UTF-8 name") << QByteArray("温度:21") << columns << QStringList{"温度=21"};
    QTest::newRow("negative and signed") << QByteArray("-3 +4 -0.25 -.5") << columns
                                         << QStringList{"#1=-3", "#2=4", "#3=-0.25", "#4=-0.5"};
    // A point with no digits after it may still carry an exponent: 1.e2 is 100.
    QTest::newRow("exponents") << QByteArray("1e3 -2.5E-2 6.02e+23 1.e2") << columns
                               << QStringList{"#1=1000", "#2=-0.025", "#3=6.02e+23", "#4=100"};
    // One semicolon in the line turns its commas into decimal points, so -2,25 is a single value,
    // where 1,2,3 above gives three.
    QTest::newRow("decimal commas in a line of semicolons")
        << QByteArray("1,5;-2,25; 3") << columns << QStringList{"#1=1.5", "#2=-2.25", "#3=3"};
    // The same rule holds within pairs; without the semicolon a comma would part them, as in
    // a=1,b=-2.
    QTest::newRow("named decimal commas with semicolons")
        << QByteArray("U=3,3;I=0,12") << columns << QStringList{"U=3.3", "I=0.12"};
    QTest::newRow("commas separate where no semicolon is")
        << QByteArray("3,3") << columns << QStringList{"#1=3", "#2=3"};
    QTest::newRow("units after numbers")
        << QByteArray("T=23.5C H=40%") << columns << QStringList{"T=23.5", "H=40"};
    // Words take no place in the count: 23.5 is #1 and 40 is #2, the brackets around it dropped.
    QTest::newRow("words around the numbers")
        << QByteArray("Temperature is 23.5 C and humidity (40) %") << columns
        << QStringList{"#1=23.5", "#2=40"};
    // Letters before the digits rule a number out, while letters after them, as in 23.5C, are
    // taken for a unit. The skipped words leave 5 as #1.
    QTest::newRow("a digit inside a word is no number")
        << QByteArray("ch2 v1.2 x3y 5") << columns << QStringList{"#1=5"};
    // The 12 is read as a value and does not name the 30, which gives nothing.
    QTest::newRow("a name that is a number is no name")
        << QByteArray("12:30 ok") << columns << QStringList{"#1=12"};
    QTest::newRow("a pair without a number gives nothing")
        << QByteArray("state:idle v:3") << columns << QStringList{"v=3"};
    QTest::newRow("no numbers") << QByteArray("Booting, please wait...") << columns
                                << QStringList{};
    QTest::newRow("empty") << QByteArray("") << columns << QStringList{};
    QTest::newRow("a sign or a point alone is no number")
        << QByteArray("- + . -. e5") << columns << QStringList{};
    // The groups are numbered in their order, and \S+ stops at the space, so the unit stays
    // outside the second one.
    QTest::newRow("expression: a group per series")
        << QByteArray("ADC ch0=512 ch1=-7 mV") << QStringLiteral("ch0=(\\S+) ch1=(\\S+)")
        << QStringList{"#1=512", "#2=-7"};
    QTest::newRow("expression: named groups name their series")
        << QByteArray("<T 21.5|P 1013>") << QStringLiteral("T (?<t>[-\\d.]+)\\|P (?<p>\\d+)")
        << QStringList{"t=21.5", "p=1013"};
    // The second group is optional and absent here: it adds no value, not a zero.
    QTest::newRow("expression: a group that did not take part gives nothing")
        << QByteArray("a=1") << QStringLiteral("a=(\\d+)(?: b=(\\d+))?") << QStringList{"#1=1"};
    // Within a group the comma is a decimal one even with no semicolon in the line, unlike 3,3 in
    // the columns form.
    QTest::newRow("expression: a decimal comma in a group")
        << QByteArray("U 3,25 V") << QStringLiteral("U (\\S+)") << QStringList{"#1=3.25"};
    QTest::newRow("expression: no match")
        << QByteArray("nothing here") << QStringLiteral("v=(\\d+)") << QStringList{};
  }
  void readsTheLinesNumbers() {
    QFETCH(QByteArray, line);
    QFETCH(QString, expression);
    QFETCH(QStringList, values);
    QCOMPARE(Read(line, expression), values);
  }

  void anExpressionThatCannotReadSaysWhy_data() {
    QTest::addColumn<QString>("expression");
    QTest::newRow("not valid") << QStringLiteral("v=(\\d+");
    // This one compiles, but without a group it captures nothing that could become a value.
    QTest::newRow("no group") << QStringLiteral("v=\\d+");
  }
  void anExpressionThatCannotReadSaysWhy() {
    QFETCH(QString, expression);
    const ui::PlotLineParser parser(expression);
    QVERIFY(!parser.Valid());
    QVERIFY(!parser.Error().isEmpty());
    // The columns form would read v=12 from this line, so the empty list shows that a bad
    // expression does not fall back to it.
    QCOMPARE(Read("v=12", expression), QStringList{});
  }
};

QTEST_GUILESS_MAIN(PlotLineParserTest)
#include "plot_line_parser_test.moc"
