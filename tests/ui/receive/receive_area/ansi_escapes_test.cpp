// Escape sequences in the receive area's text model: each case as runs of shown text and the
// style each run has, the same whole, split in two at every byte, and a byte per chunk (as the
// window reads). SGR in its forms (8 and bright colours, 256, 24-bit with ';' and ':', the
// attributes, resets), every other kind of sequence hidden, malformed and overlong ones bounded.
// Then what the model builds on it: the cells and rows hidden sequences leave, styles found
// again from a checkpoint inside a long line, a switch to showing them as characters and back,
// a clear inside a sequence, a copy of a large selection, the shown copy without escapes.
#include <QFont>
#include <QTest>
#include <initializer_list>
#include <string>
#include <vector>

#include "ui/receive/receive_area/ansi_escapes.h"
#include "ui/receive/receive_area/ansi_palette.h"
#include "ui/receive/receive_area/cell_widths.h"
#include "ui/receive/receive_area/lazy_text.h"
#include "ui/receive/receive_area/receive_log_view.h"
#include "ui/receive/receive_area/receive_text.h"

namespace {

using ui::TextStyle;

TextStyle Style(std::uint32_t foreground = 0, std::uint32_t background = 0,
                std::initializer_list<TextStyle::Attribute> attributes = {}) {
  TextStyle style;
  style.SetForeground(foreground);
  style.SetBackground(background);
  for (const TextStyle::Attribute attribute : attributes)
    style.Set(attribute, true);
  return style;
}
constexpr std::uint32_t Ix(int index) {
  return TextStyle::Indexed(index);
}

struct Run {
  QString text;
  TextStyle style;
};

QString Describe(const TextStyle& style) {
  const auto colour = [](std::uint32_t c) {
    switch (TextStyle::KindOf(c)) {
      case TextStyle::ColourKind::kDefault:
        return QStringLiteral("-");
      case TextStyle::ColourKind::kIndexed:
        return QString::number(TextStyle::ValueOf(c));
      case TextStyle::ColourKind::kRgb:
        return QStringLiteral("#%1").arg(TextStyle::ValueOf(c), 6, 16, QLatin1Char('0'));
    }
    return QString();
  };
  QString text = colour(style.Foreground()) + u'/' + colour(style.Background());
  const std::pair<TextStyle::Attribute, char> names[] = {{TextStyle::kBold, 'B'},
                                                         {TextStyle::kFaint, 'F'},
                                                         {TextStyle::kItalic, 'I'},
                                                         {TextStyle::kUnderline, 'U'},
                                                         {TextStyle::kInverse, 'V'}};
  for (const auto& [attribute, name] : names)
    if (style.Has(attribute)) text += QLatin1Char(name);
  return text;
}

QString Describe(const std::vector<Run>& runs) {
  QStringList parts;
  for (const Run& run : runs) {
    QString shown = run.text;
    shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    parts << QStringLiteral("\"%1\"[%2]").arg(shown, Describe(run.style));
  }
  return parts.join(u' ');
}

// The text model over the area's font, in UTF-8.
struct Model {
  Model() : widths(QFont(QStringLiteral("monospace"))), text(widths) {
    text.SetEncoding(ui::TextEncoding::Utf8);
  }
  ui::CellWidths widths;
  ui::ReceiveText text;
};

// The runs of shown text from `from` on, each with its style.
std::vector<Run> RunsOf(const ui::ReceiveText& text, qint64 from = 0) {
  ui::ReceiveText::Walker walker(text, from);
  ui::Cluster cluster;
  std::vector<Run> runs;
  while (walker.Next(cluster)) {
    const QString units(reinterpret_cast<const QChar*>(cluster.units), cluster.count);
    if (!runs.empty() && runs.back().style == cluster.style)
      runs.back().text += units;
    else
      runs.push_back({units, cluster.style});
  }
  return runs;
}

QByteArray Repeated(const char* piece, int times) {
  return QByteArray(piece).repeated(times);
}

}  // namespace

class AnsiEscapesTest : public QObject {
  Q_OBJECT

 private slots:
  void textAndStyles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("runs");
    const auto row = [](const char* name, const QByteArray& bytes, std::vector<Run> runs) {
      QTest::newRow(name) << bytes << Describe(runs);
    };
    const TextStyle plain;
    row("no sequence", "abc", {{"abc", plain}});
    row("an ESP-IDF log line", "\x1b[0;32mI (123) tag: message\x1b[0m\r\n",
        {{"I (123) tag: message", Style(Ix(2))}, {"\r\n", plain}});
    row("its warning and error", "\x1b[0;33mW (9) t: w\x1b[0m\n\x1b[0;31mE (9) t: e\x1b[0m\n",
        {{"W (9) t: w", Style(Ix(3))}, {"\n", plain}, {"E (9) t: e", Style(Ix(1))}, {"\n", plain}});
    row("the 8 colours", "\x1b[30ma\x1b[34mb\x1b[37mc",
        {{"a", Style(Ix(0))}, {"b", Style(Ix(4))}, {"c", Style(Ix(7))}});
    row("bright forms", "\x1b[90ma\x1b[97mb\x1b[101mc",
        {{"a", Style(Ix(8))}, {"b", Style(Ix(15))}, {"c", Style(Ix(15), Ix(9))}});
    row("background and its default", "\x1b[44mx\x1b[49my\x1b[31;42mz\x1b[39mw",
        {{"x", Style(0, Ix(4))}, {"y", plain}, {"z", Style(Ix(1), Ix(2))}, {"w", Style(0, Ix(2))}});
    row("256 colours", "\x1b[38;5;208mo\x1b[48;5;17mb\x1b[38:5:9mc",
        {{"o", Style(Ix(208))}, {"b", Style(Ix(208), Ix(17))}, {"c", Style(Ix(9), Ix(17))}});
    row("24-bit with ;", "\x1b[38;2;255;128;0mo\x1b[48;2;1;2;3mb",
        {{"o", Style(TextStyle::Rgb(255, 128, 0))},
         {"b", Style(TextStyle::Rgb(255, 128, 0), TextStyle::Rgb(1, 2, 3))}});
    row("24-bit with : and a colour space", "\x1b[38:2::10:20:30mx\x1b[48:2:40:50:60my",
        {{"x", Style(TextStyle::Rgb(10, 20, 30))},
         {"y", Style(TextStyle::Rgb(10, 20, 30), TextStyle::Rgb(40, 50, 60))}});
    row("an extended colour then more", "\x1b[38;5;1;1mx",
        {{"x", Style(Ix(1), 0, {TextStyle::kBold})}});
    row("bold, faint and their end", "\x1b[1mb\x1b[2mf\x1b[22mn",
        {{"b", Style(0, 0, {TextStyle::kBold})},
         {"f", Style(0, 0, {TextStyle::kBold, TextStyle::kFaint})},
         {"n", plain}});
    row("italic, underline, inverse and their ends", "\x1b[3mi\x1b[23;4mu\x1b[24;7mv\x1b[27mn",
        {{"i", Style(0, 0, {TextStyle::kItalic})},
         {"u", Style(0, 0, {TextStyle::kUnderline})},
         {"v", Style(0, 0, {TextStyle::kInverse})},
         {"n", plain}});
    row("underline kinds", "\x1b[4:3mc\x1b[4:0mn\x1b[21md",
        {{"c", Style(0, 0, {TextStyle::kUnderline})},
         {"n", plain},
         {"d", Style(0, 0, {TextStyle::kUnderline})}});
    row("all at once", "\x1b[1;3;4;7;33;44mX",
        {{"X", Style(Ix(3), Ix(4),
                     {TextStyle::kBold, TextStyle::kItalic, TextStyle::kUnderline,
                      TextStyle::kInverse})}});
    row("reset, empty", "\x1b[1;31mA\x1b[mB",
        {{"A", Style(Ix(1), 0, {TextStyle::kBold})}, {"B", plain}});
    row("reset among others", "\x1b[1;31mA\x1b[0;32mB\x1b[;34mC",
        {{"A", Style(Ix(1), 0, {TextStyle::kBold})}, {"B", Style(Ix(2))}, {"C", Style(Ix(4))}});
    row("codes not drawn", "\x1b[5;9;8;31mx\x1b[58;5;3;53my", {{"xy", Style(Ix(1))}});
    row("colour beyond text ASCII", "\x1b[31m中文\x1b[0m!", {{"中文", Style(Ix(1))}, {"!", plain}});

    // Other sequences: taken, not shown, the style kept.
    row("erase and cursor moves", "\x1b[31m\x1b[2K\x1b[1G\x1b[10;20Hx\x1b[A",
        {{"x", Style(Ix(1))}});
    row("private modes", "\x1b[?25l\x1b[?1049hx", {{"x", plain}});
    row("a private m is no SGR", "\x1b[>4;1mx", {{"x", plain}});
    row("an intermediate byte", "\x1b[2 q\x1b[1$mx", {{"x", plain}});
    row("OSC to BEL", "\x1b]0;title\x07t", {{"t", plain}});
    row("OSC to ST", "\x1b]8;;http://example.com/\x1b\\link\x1b]8;;\x1b\\", {{"link", plain}});
    row("DCS, SOS, PM, APC",
        "\x1bPq#0\x1b\\a\x1bXs\x1b\\b\x1b^p\x07"
        "c\x1b_a\x1b\\d",
        {{"abcd", plain}});
    row("charset selections", "\x1b(Ba\x1b)0b\x1b%Gc", {{"abc", plain}});
    row("ESC and one byte",
        "\x1b"
        "7s\x1b"
        "8\x1b=k\x1b>\x1bMm",
        {{"skm", plain}});

    // Malformed and cut short.
    row("a line end ends a sequence and shows", "\x1b[1;3\nx\x1b]title\r\ny",
        {{"\nx\r\ny", plain}});
    row("CAN and SUB cancel", "\x1b[31\x18x\x1b]0;t\x1ay", {{"xy", plain}});
    row("ESC inside starts anew", "\x1b[3\x1b[32mg", {{"g", Style(Ix(2))}});
    row("ESC ESC", "\x1b\x1b[32mg", {{"g", Style(Ix(2))}});
    row("ESC before a byte beyond ASCII", "\x1b\xc3\xa9", {{"é", plain}});
    row("a byte beyond ASCII inside a CSI", "\x1b[3\xc3\xa9x", {{"éx", plain}});
    row("a control inside a CSI acts and it goes on", "\x1b[3\t1mx",
        {{"\t", plain}, {"x", Style(Ix(1))}});
    row("a parameter after an intermediate", "\x1b[1 2;31mx", {{"x", plain}});
    row("a marker not first", "\x1b[1?31mx", {{"x", plain}});
    row("an extended colour cut short", "\x1b[38;5mx\x1b[48;2;1;2my", {{"xy", plain}});
    row("an extended colour out of range", "\x1b[38;5;300mx\x1b[38;2;1;256;3my\x1b[38;7;31mz",
        {{"xy", plain}, {"z", Style(Ix(1))}});
    row("a number too large", "\x1b[99999999999mx\x1b[00000031my",
        {{"x", plain}, {"y", Style(Ix(1))}});
    row("the first 32 numbers are read", "\x1b[" + Repeated("0;", 31) + "31;32mx",
        {{"x", Style(Ix(1))}});
    {
      const QByteArray overlong = "\x1b[" + Repeated("1;", 200) + "31mZ";
      row("an overlong CSI ends and the rest shows", overlong,
          {{QString::fromLatin1(overlong.mid(ui::AnsiEscapes::kMaxControlBytes)), plain}});
      const QByteArray string = "\x1b]" + QByteArray(5000, 'a') +
                                "\x07"
                                "b";
      row("an overlong string ends and the rest shows", string,
          {{QString::fromLatin1(string.mid(ui::AnsiEscapes::kMaxStringBytes)), plain}});
    }
    row("an ESC at the end waits", "ab\x1b", {{"ab", plain}});
    row("a CSI at the end waits", "ab\x1b[3", {{"ab", plain}});
  }
  void textAndStyles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, runs);
    {
      Model whole;
      whole.text.Append(bytes);
      QCOMPARE(Describe(RunsOf(whole.text)), runs);
    }
    for (qsizetype split = 1; split < bytes.size(); ++split) {
      Model parts;
      parts.text.Append(QByteArrayView(bytes).first(split));
      parts.text.Append(QByteArrayView(bytes).sliced(split));
      if (Describe(RunsOf(parts.text)) != runs)
        QFAIL(qPrintable(
            QStringLiteral("split at %1: %2").arg(split).arg(Describe(RunsOf(parts.text)))));
    }
    Model bytewise;
    for (const char byte : bytes)
      bytewise.text.Append(QByteArrayView(&byte, 1));
    QCOMPARE(Describe(RunsOf(bytewise.text)), runs);
    // The bytes stay as they came.
    QCOMPARE(bytewise.text.Bytes().Copy(0, bytewise.text.Size()), bytes);
  }

  // Off, the model shows what it always showed: every byte a character, no style.
  void shownAsCharactersWhenNotHidden() {
    const QByteArray bytes = "\x1b[0;32mI (1) t: m\x1b[0m\r\n\x1b]0;t\x07x";
    Model off;
    off.text.SetEscapesHidden(false);
    off.text.Append(bytes);
    QCOMPARE(off.text.TextOf(0, off.text.ShownEnd()), QString::fromLatin1(bytes));
    for (const Run& run : RunsOf(off.text))
      QVERIFY(run.style.IsDefault());
  }

  // Hidden sequences take no cell: a line of ten shown characters fits a row of ten.
  void hiddenSequencesTakeNoCells() {
    const QByteArray line = "\x1b[31m01234\x1b[1;32m56789\x1b[0m";
    for (const bool hidden : {true, false}) {
      Model model;
      model.text.SetColumns(10);
      model.text.SetEscapesHidden(hidden);
      model.text.Append(line);
      QCOMPARE(model.text.RowCount(), hidden ? 1 : 3);
      ui::ReceiveText::Walker walker(model.text, 0);
      ui::Cluster cluster;
      qint64 cells = 0;
      while (walker.Next(cluster))
        cells = cluster.cell + cluster.cells;
      QVERIFY(hidden ? cells == 10 : cells > 20);
    }
  }

  // A long line is walked from checkpoints inside it: a walk that starts there finds the style
  // of the sequence before it, however far back.
  void stylesHoldFromACheckpointInALongLine() {
    QByteArray line;
    for (int i = 0; i < 600; ++i)
      line += "\x1b[3" + QByteArray::number(i % 8) + "m" + char('a' + i % 26);
    line += "\x1b[0mz";
    Model model;
    model.text.SetColumns(40);
    model.text.Append(line);
    for (const qint64 from : {qint64{0}, qint64{1500}, qint64{2999}, line.size() - 6}) {
      // The first cluster that ends after `from`, as a walk from the line's start sees it.
      ui::ReceiveText::Walker fresh(model.text, 0);
      ui::Cluster expected;
      while (fresh.Next(expected) && expected.end <= from) {
      }
      ui::ReceiveText::Walker walker(model.text, from);
      ui::Cluster cluster;
      QVERIFY(walker.Next(cluster));
      QCOMPARE(cluster.begin, expected.begin);
      QCOMPARE(Describe(cluster.style), Describe(expected.style));
      QCOMPARE(cluster.rowCell, expected.rowCell);
      QCOMPARE(cluster.row, expected.row);
    }
  }

  // Off and on again: the lines with an ESC are laid out anew, the others stay.
  void aSwitchLaysOutTheLinesAgain() {
    QByteArray bytes;
    for (int i = 0; i < 50; ++i)
      bytes += "plain line\r\n\x1b[0;32mI (" + QByteArray::number(i) + ") t: m\x1b[0m\r\n";
    bytes += "\x1b[31mopen";
    Model fresh;
    fresh.text.Append(bytes);
    Model model;
    model.text.Append(bytes);
    model.text.SetEscapesHidden(false);
    QCOMPARE(model.text.StaleLineCount(), 50);
    QCOMPARE(model.text.TextOf(0, model.text.ShownEnd()), QString::fromLatin1(bytes));
    model.text.SetEscapesHidden(true);
    QCOMPARE(Describe(RunsOf(model.text)), Describe(RunsOf(fresh.text)));
    QCOMPARE(model.text.RowCount(), fresh.text.RowCount());
    // What comes after the switch continues the open line's style and sequence.
    fresh.text.Append("\x1b[1m!");
    model.text.Append("\x1b[1m!");
    QCOMPARE(Describe(RunsOf(model.text)), Describe(RunsOf(fresh.text)));
  }

  // A clear between chunks keeps a sequence under way, and the style, for what comes.
  void aClearKeepsTheSequenceUnderWayAndTheStyle() {
    Model model;
    model.text.Append("\x1b[32mgreen\x1b[3");
    model.text.Clear(ui::ReceiveText::ClearKind::KeepUnfinished);
    model.text.Append("1mred");
    QCOMPARE(Describe(RunsOf(model.text)), Describe({{"red", Style(Ix(1))}}));
    model.text.Append("\x1b[4");
    model.text.Clear(ui::ReceiveText::ClearKind::Everything);
    model.text.Append("mstill red");
    QCOMPARE(Describe(RunsOf(model.text)), Describe({{"mstill red", Style(Ix(1))}}));
  }

  // A send shown among what arrived sets no style for the device's text, whatever it holds.
  void aSendShownSetsNoStyleForWhatArrives() {
    ui::TReceiveLogView area;
    area.AppendBytes("\x1b[32mA\r\n");
    area.AppendSentBytes("\x1b[31mS\r\n");
    area.AppendBytes("B");
    QCOMPARE(area.Text(), QStringLiteral("A\r\nS\r\nB"));
    QCOMPARE(Describe(RunsOf(area.Content(), area.Content().Size() - 1)),
             Describe({{"B", Style(Ix(2))}}));
  }

  // A copy too large to decode at once is decoded later, without the sequences (or with them,
  // when they are shown).
  void aLargeCopyLeavesTheSequencesOut() {
    Model model;
    const QByteArray bytes = "\x1b[0;32mI (1) t: \xe4\xb8\xad\x1b[0m\r\n\x1b]0;t\x07x";
    model.text.Append(bytes);
    const ui::ByteLog::Range range = model.text.Bytes().Snapshot(0, model.text.Size());
    QCOMPARE(ui::DecodeReceived(range, ui::TextEncoding::Utf8, true),
             QStringLiteral("I (1) t: 中\r\nx"));
    QCOMPARE(ui::DecodeReceived(range, ui::TextEncoding::Utf8, false), QString::fromUtf8(bytes));
  }

  // The capture's copy of what is shown: the text alone, the state carried between chunks.
  void appendTextLeavesTheSequencesOut() {
    const QByteArray bytes = "\x1b[0;32mI (1) t: m\x1b[0m\r\n\x1b]0;t\x07x\x1b[2Ky";
    for (qsizetype split = 0; split <= bytes.size(); ++split) {
      ui::AnsiEscapes escapes;
      std::string out;
      ui::AppendText(bytes.constData(), static_cast<std::size_t>(split), escapes, out);
      ui::AppendText(bytes.constData() + split, static_cast<std::size_t>(bytes.size() - split),
                     escapes, out);
      QCOMPARE(QByteArray::fromStdString(out), QByteArray("I (1) t: m\r\nxy"));
    }
  }

  // Every one of the 16 colours reads on the area's light yellow, as ink; so do the colours a
  // device asks for that would not (white, yellow, the background's own), made readable.
  void theColoursReadOnTheBackground() {
    const QColor base(0xFF, 0xFF, 0xE1);
    for (int index = 0; index < 16; ++index) {
      const double contrast =
          ui::AnsiPalette::Contrast(ui::AnsiPalette::Indexed(index, false), base);
      if (contrast < ui::AnsiPalette::kMinContrast)
        QFAIL(qPrintable(QStringLiteral("colour %1: %2").arg(index).arg(contrast)));
    }
    ui::AnsiPalette palette(Qt::black, base);
    for (const std::uint32_t colour :
         {Ix(231), Ix(226), Ix(11), TextStyle::Rgb(255, 255, 0), TextStyle::Rgb(255, 255, 225),
          TextStyle::Rgb(255, 128, 0)}) {
      const ui::AnsiPalette::Colours& colours = palette.Of(Style(colour));
      QCOMPARE(colours.background, base);
      QVERIFY(ui::AnsiPalette::Contrast(colours.ink, base) >= ui::AnsiPalette::kMinContrast);
    }
    // Kept when it reads: the device's own orange-red stays as it is.
    QCOMPARE(palette.Of(Style(TextStyle::Rgb(0xC0, 0x30, 0x00))).ink, QColor(0xC0, 0x30, 0x00));
    // Inverse exchanges them; text on a dark background is made light.
    const ui::AnsiPalette::Colours inverse = palette.Of(Style(Ix(2), 0, {TextStyle::kInverse}));
    QCOMPARE(inverse.background, ui::AnsiPalette::Indexed(2, false));
    QCOMPARE(inverse.ink, base);
    const ui::AnsiPalette::Colours onBlue = palette.Of(Style(0, Ix(4)));
    QVERIFY(ui::AnsiPalette::Contrast(onBlue.ink, onBlue.background) >=
            ui::AnsiPalette::kMinContrast);
    // Faint is paler, and still reads.
    const QColor faint = palette.Of(Style(0, 0, {TextStyle::kFaint})).ink;
    const double faintContrast = ui::AnsiPalette::Contrast(faint, base);
    QVERIFY(faintContrast < ui::AnsiPalette::Contrast(Qt::black, base));
    QVERIFY(faintContrast >= ui::AnsiPalette::kMinFaintContrast);
  }
};

QTEST_MAIN(AnsiEscapesTest)
#include "ansi_escapes_test.moc"
