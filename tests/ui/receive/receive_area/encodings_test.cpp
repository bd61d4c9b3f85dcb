// Received text in the device's encoding: each string, cut at every byte into two chunks, shows
// as the same text as whole; a change of encoding shows what the area holds anew.
#include <QTest>

#include "tests/ui/receive/receive_area/placed_apart.h"
#include "ui/kit/conversions/text_encoding.h"
#include "ui/receive/receive_area/receive_log_view.h"

using ui::TextEncoding;

Q_DECLARE_METATYPE(ui::TextEncoding)

class EncodingsTest : public QObject {
  Q_OBJECT

 private slots:
  void splitAnywhereShowsTheSameText_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // "中文 OK" and the like, as each encoding writes them.
    QTest::newRow("GBK") << TextEncoding::Gbk << QByteArray("\xD6\xD0\xCE\xC4 OK\r\n")
                         << QStringLiteral("中文 OK\r\n");
    QTest::newRow("GB18030, a four-byte character")
        << TextEncoding::Gb18030 << QByteArray("a\x81\x30\x81\x30z") << QStringLiteral("a\u0080z");
    QTest::newRow("Big5") << TextEncoding::Big5 << QByteArray("\xA4\xA4\xA4\xE5!")
                          << QStringLiteral("中文!");
    QTest::newRow("Shift-JIS") << TextEncoding::ShiftJis << QByteArray("\x93\xFA\x96\x7B-")
                               << QStringLiteral("日本-");
    QTest::newRow("EUC-KR") << TextEncoding::EucKr << QByteArray("\xC7\xD1\xB1\xDB")
                            << QStringLiteral("한글");
    QTest::newRow("UTF-8") << TextEncoding::Utf8 << QByteArray("\xE4\xB8\xAD\xF0\x9F\x98\x80.")
                           << QStringLiteral("中😀.");
    QTest::newRow("Windows-1252") << TextEncoding::Windows1252 << QByteArray("\x80\xE9")
                                  << QStringLiteral("€é");
  }
  void splitAnywhereShowsTheSameText() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
#ifdef Q_OS_WIN
    if (!ui::TextEncodingAvailable(encoding))
      QSKIP("this system has no converter for it (Wine 8: GB18030)");
#endif
    QVERIFY(ui::TextEncodingAvailable(encoding));
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
      ui::TReceiveLogView view;
      view.SetEncoding(encoding);
      view.AppendBytes(bytes.left(cut));
      view.AppendBytes(bytes.mid(cut));
      QCOMPARE(view.Text(), text);
    }
    // Every byte in a chunk of its own, as the window reads.
    ui::TReceiveLogView view;
    view.SetEncoding(encoding);
    for (const char byte : bytes)
      view.AppendBytes(QByteArrayView(&byte, 1));
    QCOMPARE(view.Text(), text);
    QCOMPARE(ui::EncodeText(text, encoding), bytes);
  }

  void aNewEncodingShowsWhatIsHeldAnew() {
    ui::TReceiveLogView view;
    view.SetEncoding(TextEncoding::Utf8);
    view.AppendBytes("\xD6\xD0\xCE\xC4\r\nnext");
    QVERIFY(view.Text().contains(QChar::ReplacementCharacter));
    view.SetEncoding(TextEncoding::Gbk);
    QCOMPARE(view.Text(), QStringLiteral("中文\r\nnext"));
    QCOMPARE(view.LineCount(), qint64(2));
    view.AppendBytes("\xD6");  // half a character waits, in the new encoding too
    QCOMPARE(view.Text(), QStringLiteral("中文\r\nnext"));
    view.AppendBytes("\xD0");
    QCOMPARE(view.Text(), QStringLiteral("中文\r\nnext中"));
  }

  // A change of encoding lays out at once only the last line; the other lines beyond ASCII wait
  // until walked, ASCII lines never change. Walked in order, at widths set before and after the
  // change, the area then places every byte where an area that had the new encoding from the
  // start places it, wrapped rows and all.
  void aNewEncodingLaysOutLinesWhenWalked() {
    const QByteArray zhongwen = QStringLiteral(" 中文中文").toUtf8();  // other widths in GBK
    QByteArray bytes;
    qint64 beyondAscii = 0;
    for (int i = 0; i < 600; ++i) {
      bytes += "line " + QByteArray::number(i) + ":";
      for (int k = 0; k < i % 13; ++k)
        bytes += zhongwen;
      beyondAscii += i % 13 != 0 ? 1 : 0;
      bytes += i % 5 == 0 ? "\n" : "\r\n";
      if (i % 3 == 0) bytes += "an ASCII line between them\r\n";
    }
    bytes += "open" + zhongwen;

    ui::TReceiveLogView fromStart;
    fromStart.SetEncoding(TextEncoding::Gbk);
    fromStart.AppendBytes(bytes);
    ui::TReceiveLogView switched;
    switched.SetEncoding(TextEncoding::Utf8);
    switched.AppendBytes(bytes);
    for (ui::TReceiveLogView* view : {&fromStart, &switched}) {
      view->resize(400, 200);
      view->show();
      QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    const int columnsBefore = switched.Columns();
    switched.SetEncoding(TextEncoding::Gbk);
    QCOMPARE(switched.StaleLineCount(), beyondAscii);

    for (const int width : {250, 610}) {
      fromStart.resize(width, 200);
      switched.resize(width, 200);
      QCOMPARE(switched.Columns(), fromStart.Columns());
      QVERIFY(switched.Columns() != columnsBefore);
      const QString apart = FirstPlacedApart(switched, fromStart, bytes.size());
      QVERIFY2(apart.isEmpty(), qPrintable(apart));
      QCOMPARE(switched.StaleLineCount(), qint64(0));
      QCOMPARE(switched.LineCount(), fromStart.LineCount());
      QCOMPARE(switched.RowCount(), fromStart.RowCount());
    }
    QCOMPARE(switched.Text(), fromStart.Text());
    // Bytes still to come continue the last line in the new encoding.
    switched.AppendBytes("\xD6\xD0 end");
    fromStart.AppendBytes("\xD6\xD0 end");
    QCOMPARE(switched.LineCount(), fromStart.LineCount());
    QCOMPARE(switched.Text(), fromStart.Text());
  }
};

QTEST_MAIN(EncodingsTest)
#include "encodings_test.moc"
