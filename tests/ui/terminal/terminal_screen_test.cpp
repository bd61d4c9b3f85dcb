// The terminal's screen over the emulator: each sequence's cells (text, colours in 16, 256 and
// 24-bit forms, attributes), cursor moves, erase, insert and delete, scroll regions, the
// alternate screen, line drawing and wide characters, fed whole and split at every byte; the
// scrollback and its bound; the cursor keys' mode as the device sets it; the encoding's split
// characters; the emulator's answers.
#include <QTest>
#include <functional>
#include <string>

#include "ui/terminal/terminal_screen.h"

namespace {

using ui::TerminalCell;
using ui::TerminalScreen;

QString Text(const std::u32string& text) {
  return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

QString ScreenText(const TerminalScreen& screen) {
  QStringList rows;
  for (int row = 0; row < screen.Rows(); ++row)
    rows << Text(screen.RowText(row));
  while (!rows.isEmpty() && rows.back().isEmpty())
    rows.pop_back();
  return rows.join(QLatin1Char('|'));
}

// A case: bytes fed to a 4×10 screen, the rows it shows ('|' between rows, trailing empty rows
// left out), and a look at one cell.
struct Case {
  const char* name;
  std::string bytes;
  QString rows;
  std::function<bool(const TerminalScreen&)> cell = [](const TerminalScreen&) { return true; };
};

bool Fg(const TerminalScreen& screen, int column, QRgb rgb) {
  const TerminalCell cell = screen.Cell(0, column);
  return !(cell.flags & TerminalCell::kDefaultFg) && (cell.fg & 0xFFFFFF) == rgb;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"text", "abc", "abc"},
      {"CR LF", "ab\r\ncd", "ab|cd"},
      {"SGR 31 red, reset after", "\x1b[31mred\x1b[0mx", "redx",
       [](const TerminalScreen& s) {
         return Fg(s, 0, 0xB21818) && Fg(s, 2, 0xB21818) &&
                (s.Cell(0, 3).flags & TerminalCell::kDefaultFg);
       }},
      {"bright colour 92", "\x1b[92mg", "g",
       [](const TerminalScreen& s) { return Fg(s, 0, 0x20B020); }},
      {"256 colours", "\x1b[38;5;196mX", "X",
       [](const TerminalScreen& s) { return Fg(s, 0, 0xFF0000); }},
      {"256 colours, the first 16 are the palette's", "\x1b[38;5;3mX", "X",
       [](const TerminalScreen& s) { return Fg(s, 0, 0x8A6A00); }},
      {"24-bit background", "\x1b[48;2;1;2;3mX", "X",
       [](const TerminalScreen& s) {
         const TerminalCell c = s.Cell(0, 0);
         return !(c.flags & TerminalCell::kDefaultBg) && (c.bg & 0xFFFFFF) == 0x010203;
       }},
      {"24-bit foreground", "\x1b[38;2;250;128;7mX", "X",
       [](const TerminalScreen& s) { return Fg(s, 0, 0xFA8007); }},
      {"bold, underline, inverse", "\x1b[1;4;7mX\x1b[22;24;27mY", "XY",
       [](const TerminalScreen& s) {
         const std::uint8_t all =
             TerminalCell::kBold | TerminalCell::kUnderline | TerminalCell::kInverse;
         return (s.Cell(0, 0).flags & all) == all && (s.Cell(0, 1).flags & all) == 0;
       }},
      {"cursor position", "\x1b[3;5HX", "||    X"},
      {"cursor back and overwrite", "abcd\x1b[2Dxy", "abxy"},
      {"erase to the line's end", "abcdef\x1b[3G\x1b[K", "ab"},
      {"erase the line", "abc\x1b[2K", ""},
      {"erase the screen", "ab\r\ncd\x1b[2J", ""},
      {"insert characters", "abc\r\x1b[2@", "  abc"},
      {"delete characters", "abcd\r\x1b[2P", "cd"},
      {"insert a line", "1\r\n2\r\n3\x1b[2;1H\x1b[L", "1||2|3"},
      {"delete a line", "1\r\n2\r\n3\x1b[1;1H\x1b[M", "2|3"},
      {"scroll region", "1\r\n2\r\n3\r\n4\x1b[2;3r\x1b[3;1H\n", "1|3||4"},
      {"line drawing", "\x1b(0lqk\x1b(Bq", QStringLiteral("┌─┐q")},
      {"wide character",
       "\xE4\xB8\xAD"
       "a",
       QStringLiteral("中a"),
       [](const TerminalScreen& s) {
         return s.Cell(0, 0).width == 2 && s.Cell(0, 1).ch == 0 && s.Cell(0, 2).ch == U'a';
       }},
      {"alternate screen, entered", "main\x1b[?1049h\x1b[HALT", "ALT",
       [](const TerminalScreen& s) { return s.AlternateScreen(); }},
      {"alternate screen, left", "main\x1b[?1049hALT\x1b[?1049l", "main",
       [](const TerminalScreen& s) { return !s.AlternateScreen(); }},
      {"a scroll region at the top", "1\r\n2\r\n3\r\n4\x1b[1;2r\x1b[2;1H\nx", "2|x|3|4"},
      {"insert a line in the middle keeps the rest", "1\r\n2\r\n3\x1b[2;1H\x1b[2L", "1|||2"},
      {"selective erase keeps protected cells", "a\x1b[1\"qb\x1b[0\"qc\x1b[?2K", " b",
       [](const TerminalScreen& s) { return s.Cell(0, 1).flags & TerminalCell::kProtected; }},
      {"erase takes the pen's background", "\x1b[44m\x1b[2K", "",
       [](const TerminalScreen& s) { return !(s.Cell(0, 5).flags & TerminalCell::kDefaultBg); }},
      {"OSC title is consumed", "\x1b]0;title\x07ok", "ok"},
      // A character split between two chunks after other text (libvterm alone shows U+FFFD).
      {"a wide character that wraps from the last column", "abcdefghi\xE4\xB8\xAD",
       QStringLiteral("abcdefghi|中")},
      {"a four-byte character after text", "ab\xF0\x9F\x98\x80", QStringLiteral("ab😀")},
      {"unknown CSI is consumed", "\x1b[99;99zok", "ok"},
  };
  return cases;
}

// Feeds the bytes in the parts given (split points), to a fresh 4×10 screen.
void FeedIn(TerminalScreen& screen, const std::string& bytes, std::size_t split) {
  if (split == 0 || split >= bytes.size()) {
    screen.Feed(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return;
  }
  screen.Feed(QByteArrayView(bytes.data(), qsizetype(split)));
  screen.Feed(QByteArrayView(bytes.data() + split, qsizetype(bytes.size() - split)));
}

}  // namespace

class TerminalScreenTest : public QObject {
  Q_OBJECT

 private slots:
  // Each case whole, split in two at every byte, and a byte at a time.
  void sequencesWholeAndSplit() {
    for (const Case& c : Cases()) {
      for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
        TerminalScreen screen(4, 10);
        FeedIn(screen, c.bytes, split);
        QVERIFY2(ScreenText(screen) == c.rows, qPrintable(QStringLiteral("%1 (split at %2): %3")
                                                              .arg(c.name)
                                                              .arg(split)
                                                              .arg(ScreenText(screen))));
        QVERIFY2(c.cell(screen),
                 qPrintable(QStringLiteral("%1 (split at %2): cell").arg(c.name).arg(split)));
      }
      TerminalScreen screen(4, 10);
      for (const char byte : c.bytes)
        screen.Feed(QByteArrayView(&byte, 1));
      QVERIFY2(ScreenText(screen) == c.rows, c.name);
      QVERIFY2(c.cell(screen), c.name);
    }
  }

  void linesScrolledOffGoToTheScrollback() {
    TerminalScreen screen(3, 10);
    for (int i = 0; i < 6; ++i)
      screen.Feed(QByteArray::number(i) + "\r\n");
    // Rows: 4, 5, and the cursor's empty row; 0 to 3 scrolled off.
    QCOMPARE(ScreenText(screen), QStringLiteral("4|5"));
    QCOMPARE(screen.Scrollback().size(), std::size_t{4});
    QCOMPARE(screen.Scrollback().front().size(), std::size_t{1});  // trailing blanks left out
    QCOMPARE(char(screen.Scrollback().front()[0].ch), '0');
    QCOMPARE(char(screen.Scrollback().back()[0].ch), '3');
    const std::optional<TerminalScreen::Damage> damage = screen.TakeDamage();
    QVERIFY(damage);
    QCOMPARE(damage->pushed, 4LL);
    QVERIFY(!screen.TakeDamage());
  }

  void theScrollbackKeepsItsBound() {
    TerminalScreen screen(2, 8);
    const int lines = int(TerminalScreen::kScrollbackLines) + 50;
    for (int i = 0; i < lines; ++i)
      screen.Feed(QByteArray::number(i) + "\r\n");
    QCOMPARE(screen.Scrollback().size(), TerminalScreen::kScrollbackLines);
    // Lines 0..lines-2 went off (the last sits on the screen above the cursor's row); the oldest
    // were dropped.
    const std::size_t off = std::size_t(lines - 1);
    QCOMPARE(screen.Dropped(), off - TerminalScreen::kScrollbackLines);
    const ui::TerminalLine& oldest = screen.Scrollback().front();
    QString first;
    for (const TerminalCell& cell : oldest)
      first += QChar(char16_t(cell.ch));
    QCOMPARE(first, QString::number(screen.Dropped()));
  }

  // A taller screen takes lines back from the scrollback; a narrower one keeps the text.
  void resizingTakesLinesBack() {
    TerminalScreen screen(2, 10);
    screen.Feed("a\r\nb\r\nc\r\nd");
    QCOMPARE(ScreenText(screen), QStringLiteral("c|d"));
    screen.Resize(4, 10);
    QCOMPARE(ScreenText(screen), QStringLiteral("a|b|c|d"));
    QCOMPARE(screen.Scrollback().size(), std::size_t{0});
    screen.Resize(4, 5);
    QCOMPARE(screen.Columns(), 5);
    QCOMPARE(ScreenText(screen), QStringLiteral("a|b|c|d"));
  }

  // Lines off a scroll region that starts at the top go to the scrollback as well; those of one
  // lower down, and those of the alternate screen, do not.
  void onlyTheTopsLinesGoToTheScrollback() {
    TerminalScreen screen(4, 10);
    screen.Feed("1\r\n2\r\n3\r\n4\x1b[1;2r\x1b[2;1H\n");
    QCOMPARE(screen.Scrollback().size(), std::size_t{1});
    QCOMPARE(char(screen.Scrollback().back()[0].ch), '1');
    screen.Feed("\x1b[r\x1b[2;3r\x1b[3;1H\n\n");
    QCOMPARE(screen.Scrollback().size(), std::size_t{1});
    screen.Feed("\x1b[r\x1b[?1049h\x1b[4;1H\n\n\n\x1b[?1049l");
    QCOMPARE(screen.Scrollback().size(), std::size_t{1});
  }

  // A shorter screen pushes the top lines off as far as the rows under the cursor are blank.
  void shrinkingPushesTopLinesOff() {
    TerminalScreen screen(4, 10);
    screen.Feed("a\r\nb\r\nc");
    screen.Resize(2, 10);
    QCOMPARE(ScreenText(screen), QStringLiteral("b|c"));
    QCOMPARE(screen.Scrollback().size(), std::size_t{1});
    QCOMPARE(screen.CursorAt().row, 1);
    screen.Feed("d");
    QCOMPARE(ScreenText(screen), QStringLiteral("b|cd"));
  }

  void theCursorKeysModeIsTheDevices() {
    TerminalScreen screen(4, 10);
    QVERIFY(!screen.ApplicationCursorKeys());
    screen.Feed("\x1b[?1h");
    QVERIFY(screen.ApplicationCursorKeys());
    screen.Feed("\x1b[?1l");
    QVERIFY(!screen.ApplicationCursorKeys());
  }

  void theEmulatorsAnswersGoToTheDevice() {
    TerminalScreen screen(4, 10);
    std::string answered;
    screen.SetAnswer([&](std::string_view bytes) { answered += bytes; });
    screen.Feed("ab\x1b[6n");
    QCOMPARE(QByteArray::fromStdString(answered), QByteArray("\x1b[1;3R"));
    // The probe of the cursor keys' mode is not an answer.
    answered.clear();
    screen.ApplicationCursorKeys();
    QVERIFY(answered.empty());
  }

  // Another encoding is decoded first; a character split between chunks comes out whole.
  void otherEncodingsAreDecoded() {
    if (!ui::TextEncodingAvailable(ui::TextEncoding::Gbk)) QSKIP("no GBK in this build");
    TerminalScreen screen(2, 10);
    screen.SetEncoding(ui::TextEncoding::Gbk);
    screen.Feed("\xD6");
    screen.Feed("\xD0\x1b[31mx");
    QCOMPARE(ScreenText(screen), QStringLiteral("中x"));
    QVERIFY(Fg(screen, 2, 0xB21818));
  }
};

QTEST_GUILESS_MAIN(TerminalScreenTest)
#include "terminal_screen_test.moc"
