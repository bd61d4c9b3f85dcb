// Finding bytes in the receive log: forward and backward from a place, matches that run across
// a page's end, overlapping matches, and nothing found; matches that are not taken passed over,
// and backward a scan from the place back. Then what the area shows: whole characters of the
// encoding in text mode, digit groups outside the stamps in hexadecimal mode.
#include <QTest>
#include <vector>

#include "ui/kit/conversions/text_encoding.h"
#include "ui/receive/receive_area/byte_log.h"
#include "ui/receive/receive_area/byte_search.h"
#include "ui/receive/receive_area/receive_log_view.h"
#include "ui/receive/receive_area/shown_search.h"
#include "ui/receive/receive_area/text_to_find.h"

using ui::ByteLog;
using ui::ShownForm;
using ui::TextEncoding;

Q_DECLARE_METATYPE(ui::TextEncoding)
Q_DECLARE_METATYPE(ui::ShownForm)

namespace {

constexpr qint64 kPage = ByteLog::kPageSize;

// Filler of dots with the needle "ABC" written at the given places.
ByteLog LogWith(qint64 size, std::initializer_list<qint64> places) {
  QByteArray bytes(size, '.');
  for (const qint64 at : places)
    bytes.replace(at, 3, "ABC");
  ByteLog log;
  log.Append(bytes);
  return log;
}

}  // namespace

class ByteSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void forwardAndBackwardAcrossPages_data() {
    QTest::addColumn<qint64>("from");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<qint64>("found");
    // Matches at 10, across the first page's end (kPage - 1 and kPage - 2 both cross), at
    // kPage + 5 and in the third page.
    QTest::newRow("from the start") << qint64(0) << false << qint64(10);
    QTest::newRow("on the first match") << qint64(10) << false << qint64(10);
    QTest::newRow("past it: the one across the page end") << qint64(11) << false << kPage - 2;
    QTest::newRow("just inside the next page") << kPage << false << kPage + 5;
    QTest::newRow("in the third page") << kPage + 6 << false << 2 * kPage + 100;
    QTest::newRow("past the last") << 2 * kPage + 101 << false << qint64(-1);
    QTest::newRow("back from the end") << 3 * kPage << true << 2 * kPage + 100;
    QTest::newRow("back from the third page's match") << 2 * kPage + 100 << true << kPage + 5;
    QTest::newRow("back over the page end") << kPage + 5 << true << kPage - 2;
    QTest::newRow("back to the first") << kPage - 2 << true << qint64(10);
    QTest::newRow("nothing before the first") << qint64(10) << true << qint64(-1);
  }
  void forwardAndBackwardAcrossPages() {
    QFETCH(qint64, from);
    QFETCH(bool, backward);
    QFETCH(qint64, found);
    const ByteLog log = LogWith(3 * kPage, {10, kPage - 2, kPage + 5, 2 * kPage + 100});
    QCOMPARE(backward ? ui::FindBackward(log, "ABC", from) : ui::FindForward(log, "ABC", from),
             found);
  }

  void overlappingMatchesAndEdges() {
    ByteLog log;
    log.Append("xaaaay");
    QCOMPARE(ui::FindForward(log, "aaa", 0), qint64(1));
    QCOMPARE(ui::FindForward(log, "aaa", 2), qint64(2));
    QCOMPARE(ui::FindForward(log, "aaa", 3), qint64(-1));
    QCOMPARE(ui::FindBackward(log, "aaa", 6), qint64(2));
    QCOMPARE(ui::FindForward(log, "y", 0), qint64(5));  // the last byte
    QCOMPARE(ui::FindForward(log, "", 0), qint64(-1));
    QCOMPARE(ui::FindForward(log, "xaaaayz", 0), qint64(-1));  // longer than the log
    QCOMPARE(ui::FindForward(ByteLog(), "a", 0), qint64(-1));
  }

  // A match wholly at the start of a page is found once, in order, not twice.
  void aMatchRightAtAPageStart() {
    const ByteLog log = LogWith(2 * kPage, {kPage - 3, kPage});
    QCOMPARE(ui::FindForward(log, "ABC", 0), kPage - 3);
    QCOMPARE(ui::FindForward(log, "ABC", kPage - 2), kPage);
    QCOMPARE(ui::FindBackward(log, "ABC", 2 * kPage), kPage);
  }

  // A match that is not taken is passed over, in a page and across a page's end; the search asks
  // only about the matches it passes, nearest the place first: backward from the end of a log
  // full of matches it asks about one, not about every match before it.
  void matchesNotTakenArePassedOver() {
    const ByteLog log = LogWith(3 * kPage, {10, kPage - 2, kPage + 5, 2 * kPage + 100});
    std::vector<qint64> asked;
    const auto notAt = [&](std::initializer_list<qint64> refused) {
      asked.clear();
      return [&asked, refused = std::vector<qint64>(refused)](qint64 start) {
        asked.push_back(start);
        return std::find(refused.begin(), refused.end(), start) == refused.end();
      };
    };
    QCOMPARE(ui::FindForward(log, "ABC", 0, notAt({10, kPage - 2})), kPage + 5);
    QCOMPARE(asked, (std::vector<qint64>{10, kPage - 2, kPage + 5}));
    QCOMPARE(ui::FindBackward(log, "ABC", 3 * kPage, notAt({2 * kPage + 100, kPage + 5})),
             kPage - 2);
    QCOMPARE(asked, (std::vector<qint64>{2 * kPage + 100, kPage + 5, kPage - 2}));
    QCOMPARE(ui::FindBackward(log, "ABC", kPage, notAt({kPage - 2, 10})), qint64(-1));

    ByteLog groups;
    for (int i = 0; i < 3 * kPage / 3; ++i)
      groups.Append("00 ");
    qint64 asks = 0;
    const auto count = [&](qint64) { return ++asks, true; };
    QCOMPARE(ui::FindBackward(groups, "00", groups.Size(), count), groups.Size() - 3);
    QCOMPARE(asks, qint64(1));
    QCOMPARE(ui::FindBackward(groups, "00", kPage + 1, count), kPage - 1);  // 00 across the end
    QCOMPARE(asks, qint64(2));
  }

  // What the area shows, found as the find box finds it: the bytes of the log, the needle's
  // bytes, and where the first match after `from` (or the last before it) starts.
  void matchesAreWhatTheAreaShows_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<ShownForm>("form");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<qint64>("found");
    const auto text = [](const char* name, TextEncoding encoding, const QByteArray& bytes,
                         const QByteArray& needle, qint64 from, bool backward, qint64 found) {
      QTest::newRow(name) << encoding << ShownForm::Text << bytes << needle << from << backward
                          << found;
    };
    // GBK's C4 40 is one character; its 40h is no "@".
    text("GBK: not the @ inside C4 40", TextEncoding::Gbk,
         "\xC4\x40"
         "@",
         "@", 0, false, 2);
    text("GBK: nor backward", TextEncoding::Gbk,
         "\xC4\x40"
         "@",
         "@", 2, true, -1);
    text("GBK: a character found whole", TextEncoding::Gbk, "@\xC4\x40", "\xC4\x40", 0, false, 1);
    text("GBK: bytes that end inside a character", TextEncoding::Gbk, "A\xC4\x40", "A\xC4", 0,
         false, -1);
    text("GBK: a character over two characters' halves", TextEncoding::Gbk, "\xB0\xA1\xA1\xB0",
         "\xA1\xA1", 0, false, -1);
    // A long line of such characters: its stretches are decoded as the search goes.
    const QByteArray many = QByteArray("\xC4\x40").repeated(10000);
    text("GBK: past 10000 false ones", TextEncoding::Gbk, many + "@" + many, "@", 0, false,
         many.size());
    text("GBK: back past 10000 false ones", TextEncoding::Gbk, many + "@" + many, "@",
         3 * many.size(), true, many.size());
    text("GBK: none among them", TextEncoding::Gbk, many, "@", 0, false, -1);
    text("Shift-JIS: not the A inside ア (83 41)", TextEncoding::ShiftJis,
         "\x83\x41"
         "A",
         "A", 0, false, 2);
    text("Big5: not the backslash inside 功 (A5 5C)", TextEncoding::Big5, "\xA5\x5C\\", "\\", 0,
         false, 2);
    text("GB18030: no digit inside a four-byte character", TextEncoding::Gb18030,
         "a\x81\x30\x81\x30"
         "z0",
         "0", 0, false, 6);
    text("UTF-8: a character found whole", TextEncoding::Utf8, "x\xE4\xB8\xAD\xE4\xB8\xAD",
         "\xE4\xB8\xAD", 2, false, 4);
    text("UTF-8: nothing in a character not shown yet", TextEncoding::Utf8, "x\xE4\xB8", "\xE4\xB8",
         0, false, -1);
    text("Latin-1: every byte a character", TextEncoding::Latin1,
         "\xC4\x40"
         "@",
         "@", 0, false, 1);
    // Hexadecimal groups after stamps whose digits hold the same pairs.
    const QByteArray stamped = "[10:00:00.000] 00 41 \r\n[10:00:01.000] 30 30 00 \r\n";
    const auto hex = [&](const char* name, const QByteArray& needle, qint64 from, bool backward,
                         qint64 found) {
      QTest::newRow(name) << TextEncoding::Utf8 << ShownForm::HexGroups << stamped << needle << from
                          << backward << found;
    };
    hex("hex: the first group, not the stamp before it", "00", 0, false, 15);
    hex("hex: on past the next stamp", "00", 16, false, 44);
    hex("hex: back from the end", "00", stamped.size(), true, 44);
    hex("hex: back past the stamp", "00", 44, true, 15);
    hex("hex: nothing before the first group", "00", 15, true, -1);
    hex("hex: two groups", "30 00", 0, false, 41);
    hex("hex: no group made of two halves", "0 3", 0, false, -1);
  }
  void matchesAreWhatTheAreaShows() {
    QFETCH(TextEncoding, encoding);
    QFETCH(ShownForm, form);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, needle);
    QFETCH(qint64, from);
    QFETCH(bool, backward);
    QFETCH(qint64, found);
    if (!ui::TextEncodingAvailable(encoding)) QSKIP("this system has no converter for it");
    ui::TReceiveLogView view;
    view.SetEncoding(encoding);
    view.AppendBytes(bytes);
    QCOMPARE(backward ? ui::FindShownBackward(view.Content(), form, needle, from)
                      : ui::FindShownForward(view.Content(), form, needle, from),
             found);
  }

  // A text is looked for as its bytes in the encoding, when the encoding holds it; else not at
  // all (an encoder's '?' in its place would find question marks).
  void textsTheEncodingCannotHoldAreNotLookedFor_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("GBK: Chinese") << TextEncoding::Gbk << QStringLiteral("中文") << true
                                  << QByteArray("\xD6\xD0\xCE\xC4");
    QTest::newRow("GBK: Korean") << TextEncoding::Gbk << QStringLiteral("한") << false
                                 << QByteArray();
    QTest::newRow("Latin-1: é") << TextEncoding::Latin1 << QStringLiteral("é") << true
                                << QByteArray("\xE9");
    QTest::newRow("Latin-1: Chinese")
        << TextEncoding::Latin1 << QStringLiteral("a中") << false << QByteArray();
    QTest::newRow("a question mark itself")
        << TextEncoding::Latin1 << QStringLiteral("?") << true << QByteArray("?");
    QTest::newRow("UTF-8: an emoji")
        << TextEncoding::Utf8 << QStringLiteral("😀") << true << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("UTF-8: half a surrogate pair")
        << TextEncoding::Utf8 << QString(QChar(0xD83D)) << false << QByteArray();
    QTest::newRow("Windows-1252: the euro")
        << TextEncoding::Windows1252 << QStringLiteral("€") << true << QByteArray("\x80");
  }
  void textsTheEncodingCannotHoldAreNotLookedFor() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    QFETCH(bool, held);
    QFETCH(QByteArray, bytes);
    if (!ui::TextEncodingAvailable(encoding)) QSKIP("this system has no converter for it");
    const std::optional<QByteArray> found = ui::TextToFind(text, encoding);
    QCOMPARE(found.has_value(), held);
    if (held) QCOMPARE(*found, bytes);
  }
};

QTEST_MAIN(ByteSearchTest)
#include "byte_search_test.moc"
