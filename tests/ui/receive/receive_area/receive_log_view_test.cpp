// The receive area on its own: rows wrapped at the view's width and recounted on resize,
// selecting with the mouse and the keyboard across wrapped rows, copying, scrolling to the end
// and holding the view where the user reads, undecodable bytes, characters that arrive in
// pieces, and the scroll bar drawn in bands.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <chrono>
#include <thread>

#include "platform/code_page.h"

#include "tests/ui/receive/receive_area/placed_apart.h"
#include "ui/receive/receive_area/lazy_text.h"
#include "ui/receive/receive_area/paint_bands.h"
#include "ui/receive/receive_area/receive_log_view.h"

namespace {

QByteArray Digits(int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i)
    bytes.append(static_cast<char>('0' + i % 10));
  return bytes;
}

// Turns the mouse wheel over the view: notches up (positive) or down.
void Wheel(ui::TReceiveLogView& view, int notches) {
  const QPointF at(10, 10);
  QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &event);
}

// What the user does that holds the view, and what lets it follow the end again.
enum class HoldAct { WheelUp, PageUp, MouseSelection, MatchFarUp, MatchOnScreen, SelectAll };
enum class LetGoAct { End, CtrlEnd, WheelToBottom, Clear };

}  // namespace

Q_DECLARE_METATYPE(HoldAct)
Q_DECLARE_METATYPE(LetGoAct)

class ReceiveLogViewTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ui::TReceiveLogView> MakeView(int width = 400, int height = 300) {
    auto view = std::make_unique<ui::TReceiveLogView>();
    view->resize(width, height);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get(), 5000)) qWarning("view not exposed");
    return view;
  }

  // The point in the viewport of a row's cell (the middle of its left half).
  static QPoint PointOf(const ui::TReceiveLogView& view, qint64 row, qint64 cell) {
    const QFontMetrics metrics(view.font());
    const int cellPx = metrics.horizontalAdvance(QLatin1Char('0'));
    const int rowPx = metrics.height();
    return {2 + static_cast<int>(cell) * cellPx + cellPx / 4,
            2 + static_cast<int>(row - view.verticalScrollBar()->value()) * rowPx + rowPx / 2};
  }

 private slots:
  void rowsAreRecountedOnResize() {
    auto view = MakeView();
    for (int i = 0; i < 10; ++i)
      view->AppendBytes(Digits(100) + "\r\n");
    view->AppendBytes(Digits(7));
    for (const int width : {400, 250, 900, 160}) {
      view->resize(width, 300);
      QCoreApplication::processEvents();
      const int columns = view->Columns();
      const qint64 rowsOfLong = (100 + columns - 1) / columns;
      QCOMPARE(view->LineCount(), 10 * rowsOfLong + 1);
      QCOMPARE(view->RowCount(), 10 * rowsOfLong + 1);
    }
    view->AppendBytes("\n");  // an empty last line is not counted, but can be scrolled to
    QCOMPARE(view->RowCount(), view->LineCount() + 1);
  }

  void aLineThatFillsItsRowExactlyTakesOneRow() {
    auto view = MakeView();
    const int columns = view->Columns();
    view->AppendBytes(Digits(columns));
    QCOMPARE(view->LineCount(), 1);
    view->AppendBytes("x");
    QCOMPARE(view->LineCount(), 2);
  }

  void selectAndCopyAcrossWrappedRows() {
    auto view = MakeView();
    const int columns = view->Columns();
    const QByteArray line = Digits(3 * columns);
    view->AppendBytes(line);
    QCOMPARE(view->LineCount(), 3);

    // The mouse from row 0, cell 5 to row 2, cell 3.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, PointOf(*view, 0, 5));
    QTest::mouseMove(view->viewport(), PointOf(*view, 1, 0));
    QTest::mouseMove(view->viewport(), PointOf(*view, 2, 3));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, PointOf(*view, 2, 3));
    QCOMPARE(view->SelStart(), 5);
    QCOMPARE(view->SelEnd(), 2 * columns + 3);
    const QString expected = QString::fromLatin1(line.mid(5, 2 * columns - 2));
    QCOMPARE(view->SelectedText(), expected);

    QApplication::clipboard()->clear();
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // The keyboard: Shift+Down grows the selection by one row, Shift+Right by one character.
    view->Select(0, 0);
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(view->SelectedText(), QString::fromLatin1(line.left(columns + 1)));
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view->SelectedText(), QString::fromLatin1(line));
  }

  void copyKeepsLineEnds() {
    auto view = MakeView();
    view->AppendBytes("one\r\ntwo\nthree");
    view->SelectAll();
    view->Copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one\r\ntwo\nthree"));
    QCOMPARE(view->LineCount(), 3);
  }

  // A large selection goes to the clipboard as its bytes and is decoded when pasted: the text
  // is the same as a small copy's, and what happens to the log afterwards does not change it.
  void aLargeCopyIsDecodedWhenPasted() {
    if (platform::SystemCodePage() != platform::kCodePageUtf8)
      QSKIP("shows the system's encoding as UTF-8; this system's code page is another");
    auto view = MakeView();
    QByteArray bytes;
    for (int i = 0; bytes.size() <= 2 * ui::TReceiveLogView::kEagerCopyBytes; ++i)
      bytes += "line " + QByteArray::number(i) + " 中文\r\n";
    view->AppendBytes(bytes);
    view->AppendBytes(QStringLiteral("中").toUtf8().left(2));  // not yet a character: not copied
    view->Select(5, view->ShownEnd());
    const QString expected = view->SelectedText();
    QCOMPARE(expected, QString::fromUtf8(bytes.mid(5)));
    view->Copy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(qobject_cast<const ui::LazyText*>(data));
    view->Clear(ui::ReceiveText::ClearKind::Everything);
    view->AppendBytes("after");
    QCOMPARE(QApplication::clipboard()->text(), expected);
    QCOMPARE(QApplication::clipboard()->text(), expected);  // asked again: the same
  }

  void aSmallCopyIsTextAtOnce() {
    auto view = MakeView();
    view->AppendBytes("small");
    view->SelectAll();
    view->Copy();
    QVERIFY(!qobject_cast<const ui::LazyText*>(QApplication::clipboard()->mimeData()));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("small"));
  }

  void scrollsToTheEnd() {
    auto view = MakeView();
    for (int i = 0; i < 300; ++i)
      view->AppendBytes(QByteArray::number(i) + "\n");
    view->MoveCaretToEnd();
    QScrollBar* bar = view->verticalScrollBar();
    QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); },
                            5000));
    QCOMPARE(bar->maximum() + bar->pageStep(), view->RowCount());
    QVERIFY(QTest::qWaitFor([&] { return view->PaintedEnd() == view->ShownEnd(); }, 5000));
    QCOMPARE(view->SelStart(), view->ShownEnd());
    QCOMPARE(view->SelEnd(), view->ShownEnd());

    bar->setValue(0);
    view->ScrollToEnd();
    QCOMPARE(bar->value(), bar->maximum());
  }

  // What holds the view where the user reads: data that comes in then leaves the rows, the
  // selection and the scroll bar as they are, and is told of once; what lets go follows the end
  // again, and data after it is brought into view as before.
  void theViewIsHeldWhileTheUserReads_data() {
    QTest::addColumn<HoldAct>("hold");
    QTest::addColumn<LetGoAct>("letGo");
    QTest::newRow("wheel up; End") << HoldAct::WheelUp << LetGoAct::End;
    QTest::newRow("wheel up; wheel to the bottom") << HoldAct::WheelUp << LetGoAct::WheelToBottom;
    QTest::newRow("Page Up; Ctrl+End") << HoldAct::PageUp << LetGoAct::CtrlEnd;
    QTest::newRow("a mouse selection; End") << HoldAct::MouseSelection << LetGoAct::End;
    QTest::newRow("a match far up; wheel to the bottom")
        << HoldAct::MatchFarUp << LetGoAct::WheelToBottom;
    QTest::newRow("a match on screen; Ctrl+End") << HoldAct::MatchOnScreen << LetGoAct::CtrlEnd;
    QTest::newRow("select all; clear") << HoldAct::SelectAll << LetGoAct::Clear;
  }
  void theViewIsHeldWhileTheUserReads() {
    QFETCH(HoldAct, hold);
    QFETCH(LetGoAct, letGo);
    auto view = MakeView();
    QScrollBar* bar = view->verticalScrollBar();
    const auto receive = [&](int lines) {
      qint64 bytes = 0;
      for (int i = 0; i < lines; ++i) {
        const QByteArray line = QByteArray::number(i) + " received\n";
        view->AppendBytes(line);
        view->MoveCaretToEnd();
        bytes += line.size();
      }
      return bytes;
    };
    const auto followsTheEnd = [&] {
      return QTest::qWaitFor(
          [&] {
            return bar->maximum() > 0 && bar->value() == bar->maximum() &&
                   view->SelStart() == view->ShownEnd() && view->SelEnd() == view->ShownEnd() &&
                   view->PaintedEnd() == view->ShownEnd();
          },
          5000);
    };
    receive(300);
    QVERIFY(followsTheEnd());
    QVERIFY(!view->Holding());

    switch (hold) {
      case HoldAct::WheelUp:
        Wheel(*view, 2);
        break;
      case HoldAct::PageUp:
        QTest::keyClick(view.get(), Qt::Key_PageUp);
        break;
      case HoldAct::MouseSelection:
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, PointOf(*view, bar->value(), 1));
        QTest::mouseMove(view->viewport(), PointOf(*view, bar->value() + 2, 3));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {},
                            PointOf(*view, bar->value() + 2, 3));
        break;
      case HoldAct::MatchFarUp:
        view->ShowSelection(40, 43);
        break;
      case HoldAct::MatchOnScreen:
        view->ShowSelection(view->ShownEnd() - 20, view->ShownEnd() - 12);
        break;
      case HoldAct::SelectAll:
        QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
        break;
    }
    QVERIFY(view->Holding());
    const int top = bar->value();
    const qint64 selStart = view->SelStart();
    const qint64 selEnd = view->SelEnd();
    QSignalSpy told(view.get(), &ui::TReceiveLogView::DataBelowChanged);
    qint64 expected = view->ShownEnd();
    for (int round = 0; round < 5; ++round) {
      expected += receive(20);
      QTest::qWait(ui::TReceiveLogView::kFlowFrameMs + 10);
    }
    QCOMPARE(view->ShownEnd(), expected);  // every byte is in the area
    QVERIFY(bar->maximum() > top);
    QCOMPARE(bar->value(), top);
    QCOMPARE(view->SelStart(), selStart);
    QCOMPARE(view->SelEnd(), selEnd);
    QVERIFY(view->DataBelow());
    QCOMPARE(told.size(), 1);  // once, not per chunk
    QCOMPARE(told.at(0).at(0).toBool(), true);

    switch (letGo) {
      case LetGoAct::End:
        QTest::keyClick(view.get(), Qt::Key_End);
        break;
      case LetGoAct::CtrlEnd:
        QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
        break;
      case LetGoAct::WheelToBottom:  // a page at most per turn
        for (int turn = 0; turn < 1000 && bar->value() < bar->maximum(); ++turn)
          Wheel(*view, -1);
        break;
      case LetGoAct::Clear:
        view->Clear(ui::ReceiveText::ClearKind::Everything);
        break;
    }
    QVERIFY(!view->Holding());
    QVERIFY(!view->DataBelow());
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.at(1).at(0).toBool(), false);
    receive(300);
    QVERIFY(followsTheEnd());
  }

  // A click alone holds the view only while the button is down; a selection made with the keys
  // holds it until End.
  void aClickAloneKeepsFollowing() {
    auto view = MakeView();
    QScrollBar* bar = view->verticalScrollBar();
    for (int i = 0; i < 300; ++i)
      view->AppendBytes(QByteArray::number(i) + "\n");
    view->MoveCaretToEnd();
    QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); },
                            5000));
    const QPoint point = PointOf(*view, bar->value() + 1, 0);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, point);
    QVERIFY(view->Holding());  // a selection may be under way
    view->AppendBytes("while pressed\n");
    view->MoveCaretToEnd();
    QVERIFY(view->DataBelow());
    QVERIFY(view->SelStart() < view->ShownEnd());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, point);
    QVERIFY(!view->Holding());
    QVERIFY(!view->DataBelow());
    // What came in while the button was down is shown at once.
    QCOMPARE(view->SelStart(), view->ShownEnd());
    QVERIFY(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }, 5000));

    QTest::keyClick(view.get(), Qt::Key_Up, Qt::ShiftModifier);
    QVERIFY(view->Holding());
    QVERIFY(view->SelStart() < view->SelEnd());
    QTest::keyClick(view.get(), Qt::Key_End);
    QVERIFY(!view->Holding());
    QCOMPARE(view->SelStart(), view->ShownEnd());
  }

  // While rows keep coming the bar is drawn a few times a second, and fully once they stop; a
  // bar the user holds is drawn on every frame.
  void theScrollBarIsDrawnSparinglyInAFloodButLiveWhileHeld() {
    auto view = MakeView();
    QScrollBar* bar = view->verticalScrollBar();
    const auto appendAndShow = [&](int lines) {
      for (int i = 0; i < lines; ++i)
        view->AppendBytes(QByteArray::number(i) + "\n");
      view->MoveCaretToEnd();
      return QTest::qWaitFor([&] { return view->PaintedEnd() == view->ShownEnd(); }, 5000);
    };
    QVERIFY(appendAndShow(100));
    QVERIFY(!bar->updatesEnabled());  // the range grew on that frame
    QVERIFY(QTest::qWaitFor([&] { return bar->updatesEnabled(); },
                            4 * ui::TReceiveLogView::kScrollBarRedrawMs));
    QCOMPARE(bar->maximum() + bar->pageStep(), view->RowCount());

    QVERIFY(appendAndShow(10));
    QVERIFY(!bar->updatesEnabled());
    bar->setSliderDown(true);  // the user takes the bar
    QVERIFY(bar->updatesEnabled());
    for (int round = 0; round < 5; ++round) {
      QVERIFY(appendAndShow(10));
      QVERIFY(bar->updatesEnabled());
      QCOMPARE(bar->maximum() + bar->pageStep(), view->RowCount());
    }
    bar->setSliderDown(false);
    QVERIFY(appendAndShow(10));
    QVERIFY(!bar->updatesEnabled());
  }

  // While data flows, the frame that new bytes ask for is shown by the look that handed them
  // over once it is nearly due (in that wake-up of the loop, not one of its own), and not
  // sooner; after a quiet spell it waits its few milliseconds for the rest of an answer.
  void aFlowingFrameIsShownOnceNearlyDue() {
    auto view = MakeView();
    QSignalSpy frames(view.get(), &ui::TReceiveLogView::FrameShown);
    view->AppendBytes("first\n");
    QVERIFY(frames.wait(5000));
    // Bytes handed over right after a frame: not due yet.
    int shownAtOnce = -1;
    QObject::connect(
        view.get(), &ui::TReceiveLogView::FrameShown, view.get(),
        [&] {
          if (shownAtOnce >= 0) return;
          view->AppendBytes("second\n");
          const qsizetype before = frames.count();
          view->ShowFrameIfDue();
          shownAtOnce = static_cast<int>(frames.count() - before);
        },
        Qt::SingleShotConnection);
    view->AppendBytes("more\n");
    QVERIFY(QTest::qWaitFor([&] { return shownAtOnce >= 0; }, 5000));
    QCOMPARE(shownAtOnce, 0);
    // The next look comes a beat later: the frame goes out with it, and its timer is off.
    std::this_thread::sleep_for(std::chrono::milliseconds(ui::TReceiveLogView::kFlowFrameMs -
                                                          ui::TReceiveLogView::kFrameEarlyMs + 1));
    const qsizetype beforeLook = frames.count();
    view->ShowFrameIfDue();
    QCOMPARE(frames.count(), beforeLook + 1);
    QTest::qWait(2 * ui::TReceiveLogView::kFlowFrameMs);
    QCOMPARE(frames.count(), beforeLook + 1);
    // After a quiet spell a look leaves the frame to its timer.
    QTest::qWait(2 * ui::TReceiveLogView::kFlowingWithinMs);
    view->AppendBytes("an answer\n");
    view->ShowFrameIfDue();
    QCOMPARE(frames.count(), beforeLook + 1);
    QVERIFY(frames.wait(5000));
    QVERIFY(QTest::qWaitFor([&] { return view->PaintedEnd() == view->ShownEnd(); }, 5000));
  }

  // Frames paint only what changed: the pixels scrolled, the rows appended, a row whose word
  // moved down. What is on screen after each must be what painting the whole view shows.
  void framesShowWhatAWholeRepaintShows() {
    auto view = MakeView(300, 160);
    const auto onScreen = [&] {
      const QPoint at = view->viewport()->mapTo(view.get(), QPoint(0, 0));
      return view->screen()
          ->grabWindow(view->winId(), at.x(), at.y(), view->viewport()->width(),
                       view->viewport()->height())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
    };
    const QList<QByteArray> pieces = {
        "first line\r\n",
        "a line of words long enough to wrap over rows of the view, ",
        "and on\r\n",
        "3F 0D 0A 7E 20 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54 55 56 ",
        "Wwj|&\tafter a tab\r\n",
        QByteArray("wide \xE4\xB8\xAD\xE6\x96\x87 characters\r\n"),
        "x",
        "y",
        "z and the rest of a row\r\n",
        QByteArray(600, 'k') + "\r\n",
        // A word that grows past the row's end moves down whole: the row above loses it.
        QByteArray(view->Columns() - 4, 'a') + " ",
        "bb",
        "bbb",
        "\r\n",
    };
    int step = 0;
    for (int round = 0; round < 3; ++round) {
      for (const QByteArray& piece : pieces) {
        ++step;
        view->AppendBytes(piece);
        view->MoveCaretToEnd();
        QVERIFY(QTest::qWaitFor([&] { return view->PaintedEnd() == view->ShownEnd(); }, 5000));
        QTest::qWait(ui::TReceiveLogView::kFlowFrameMs + 20);  // no frame left to come
        const QImage whole =
            view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shown = onScreen();
        QCOMPARE(shown.size(), whole.size());
        if (shown != whole) {
          for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
              if (shown.pixel(x, y) != whole.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("after piece %1 the pixel %2,%3 is stale")
                                     .arg(step)
                                     .arg(x)
                                     .arg(y)));
        }
      }
      if (round == 1) view->Clear(ui::ReceiveText::ClearKind::KeepUnfinished);
    }
  }

  void undecodableBytesShowReplacedAndStayAsReceived() {
    if (platform::SystemCodePage() != platform::kCodePageUtf8)
      QSKIP("shows the system's encoding as UTF-8; this system's code page is another");
    auto view = MakeView();
    const QByteArray received(
        "A\xFF"
        "B\xC3"
        "C",
        5);
    view->AppendBytes(received);
    const QString shown = view->Text();
    QVERIFY(shown.startsWith(QStringLiteral("A\uFFFDB")));
    QVERIFY(shown.contains(QChar(QChar::ReplacementCharacter)));
    QVERIFY(shown.endsWith(QLatin1Char('C')));
    QCOMPARE(view->Bytes(), received);
  }

  void aByteThatCutsACharacterShortStillShows() {
    if (platform::SystemCodePage() != platform::kCodePageUtf8)
      QSKIP("shows the system's encoding as UTF-8; this system's code page is another");
    auto view = MakeView();
    for (const char byte : QByteArray("a\xE4\nb\xC3"
                                      "C"))
      view->AppendBytes(QByteArray(1, byte));
    QCOMPARE(view->Text(), QStringLiteral("a\uFFFD\nb\uFFFDC"));
    QCOMPARE(view->LineCount(), 2);
  }

  void aCharacterInPiecesShowsWhole() {
    if (platform::SystemCodePage() != platform::kCodePageUtf8)
      QSKIP("shows the system's encoding as UTF-8; this system's code page is another");
    auto view = MakeView();
    const QByteArray smile = QStringLiteral("a😀b").toUtf8();
    for (const char byte : smile) {
      view->AppendBytes(QByteArray(1, byte));
      const QString shown = view->Text();
      QVERIFY2(!shown.contains(QChar(QChar::ReplacementCharacter)), qPrintable(shown));
    }
    QCOMPARE(view->Text(), QStringLiteral("a😀b"));
    // A clear between chunks keeps the first bytes of a character still in flight; the user's
    // clear drops them with everything else.
    const QByteArray zhong = QStringLiteral("中").toUtf8();
    view->AppendBytes(zhong.left(2));
    view->Clear(ui::ReceiveText::ClearKind::KeepUnfinished);
    view->AppendBytes(zhong.mid(2));
    QCOMPARE(view->Text(), QStringLiteral("中"));
    view->AppendBytes(zhong.left(2));
    view->Clear(ui::ReceiveText::ClearKind::Everything);
    QCOMPARE(view->Bytes(), QByteArray());
    view->AppendBytes("new");
    QCOMPARE(view->Bytes(), QByteArray("new"));
    QCOMPARE(view->Text(), QStringLiteral("new"));
  }

  // Rows break as a text box breaks them: a unit (a hexadecimal group, a word) that fits in a
  // row never splits, and a row holds as many whole units as fit before its last cell, the blank
  // after the last one hanging past the edge. Every unit's first and last byte share a row, every
  // row starts with a unit, and the rows are as many as that packing needs, at several widths.
  // Bytes come in one piece, or a byte per chunk as the window reads them (printable ASCII then
  // takes a shorter path than in a piece).
  void wrappedRowsKeepUnitsWhole_data() {
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<bool>("byteByByte");
    QTest::newRow("hexadecimal groups") << QByteArray("3F") << QByteArray(" ") << false;
    QTest::newRow("hexadecimal groups, a byte per chunk")
        << QByteArray("3F") << QByteArray(" ") << true;
    QTest::newRow("words") << QByteArray("status") << QByteArray(" ") << false;
    QTest::newRow("words, a byte per chunk") << QByteArray("status") << QByteArray(" ") << true;
    QTest::newRow("words after tabs") << QByteArray("ok") << QByteArray("\t") << false;
    QTest::newRow("wide characters, no blanks")
        << QStringLiteral("中").toUtf8() << QByteArray() << false;
  }
  void wrappedRowsKeepUnitsWhole() {
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, separator);
    QFETCH(bool, byteByByte);
    if (unit.front() & 0x80 && platform::SystemCodePage() != platform::kCodePageUtf8)
      QSKIP("the units are UTF-8; this system's code page is another");
    auto view = MakeView();
    constexpr int kUnits = 200;
    QByteArray line;
    for (int i = 0; i < kUnits; ++i)
      line += unit + separator;
    if (byteByByte) {
      for (const char byte : line)
        view->AppendBytes(QByteArray(1, byte));
    } else {
      view->AppendBytes(line);
    }
    const int charCells = static_cast<unsigned char>(unit[0]) >= 0x80 ? 2 : 1;
    const int unitCells = static_cast<int>(QString::fromUtf8(unit).size()) * charCells;
    for (const int width : {400, 223, 610}) {
      view->resize(width, 300);
      QCoreApplication::processEvents();
      const int columns = view->Columns();
      // A unit fits while its last character starts within the row; a tab reaches the next
      // multiple of 8.
      const int pitch = separator == "\t" ? 8 : unitCells + static_cast<int>(separator.size());
      const int perRow = (columns - 1 - (unitCells - charCells)) / pitch + 1;
      QCOMPARE(view->LineCount(), (kUnits + perRow - 1) / perRow);
      const qint64 stride = unit.size() + separator.size();
      for (int i = 0; i < kUnits; ++i) {
        qint64 firstRow = 0;
        qint64 firstCell = 0;
        qint64 lastRow = 0;
        qint64 lastCell = 0;
        view->RowCellOf(i * stride, firstRow, firstCell);
        view->RowCellOf(i * stride + unit.size() - 1, lastRow, lastCell);
        QCOMPARE(firstRow, i / perRow);
        QCOMPARE(lastRow, firstRow);
        if (i % perRow == 0) QCOMPARE(firstCell, 0);
      }
    }
  }

  // A word longer than a row breaks at the character that reaches past it; the words around it
  // keep to rows of their own.
  void aWordLongerThanARowBreaksInside() {
    auto view = MakeView();
    const int columns = view->Columns();
    const QByteArray longWord = Digits(2 * columns + 5);
    view->AppendBytes("ab " + longWord + " cd");
    QCOMPARE(view->LineCount(), 4);  // "ab ", two full rows of digits, five digits and " cd"
    qint64 row = 0;
    qint64 cell = 0;
    view->RowCellOf(3, row, cell);
    QCOMPARE(row, 1);
    QCOMPARE(cell, 0);
    view->RowCellOf(3 + columns, row, cell);
    QCOMPARE(row, 2);
    QCOMPARE(cell, 0);
    view->RowCellOf(3 + longWord.size() + 1, row, cell);  // "cd"
    QCOMPARE(row, 3);
    QCOMPARE(cell, 6);
    QCOMPARE(view->Text(), QString::fromLatin1("ab " + longWord + " cd"));
  }

  // Bytes that arrive a few at a time (one, a hexadecimal group, any piece) wrap as the same
  // bytes arriving one at a time and in one piece: the word that the row's last bytes began moves
  // down whole when it no longer fits, and a line longer than the index's checkpoints are apart
  // lays out the same however it came.
  void wrappingByThePieceIsWrappingInOnePiece_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("piece");
    QByteArray words;
    for (int i = 0; i < 60; ++i)
      words += "word" + QByteArray::number(i * 7) + (i % 9 == 8 ? "\r\n" : " ");
    QByteArray hex;  // one line, as hexadecimal display makes it
    for (int i = 0; i < 1400; ++i)
      hex += QByteArray::number(i % 256 + 256, 16).right(2).toUpper() + ' ';
    const QByteArray mixed = words + "\tx\ty " + QByteArray(1500, 'w') + "\xC3\xA9 " + hex + "\r";
    QTest::newRow("words, by the byte") << words << 1;
    QTest::newRow("words, in pieces of 5") << words << 5;
    QTest::newRow("hexadecimal groups, by the group") << hex << 3;
    QTest::newRow("a word longer than a checkpoint's reach, in pieces of 7")
        << QByteArray(3000, 'x') << 7;
    QTest::newRow("mixed, in pieces of 4") << mixed << 4;
    QTest::newRow("mixed, in pieces of 64") << mixed << 64;
  }
  void wrappingByThePieceIsWrappingInOnePiece() {
    QFETCH(QByteArray, text);
    QFETCH(int, piece);
    auto byBytes = MakeView();
    auto whole = MakeView();
    auto pieces = MakeView();
    for (const char byte : text)
      byBytes->AppendBytes(QByteArray(1, byte));
    whole->AppendBytes(text);
    for (qsizetype at = 0; at < text.size(); at += piece)
      pieces->AppendBytes(text.mid(at, piece));
    for (const auto* view : {whole.get(), pieces.get()}) {
      QCOMPARE(view->LineCount(), byBytes->LineCount());
      QCOMPARE(view->Text(), byBytes->Text());
      const QString apart = FirstPlacedApart(*view, *byBytes, text.size());
      QVERIFY2(apart.isEmpty(), qPrintable(apart));
    }
    // Other widths wrap the lines anew from what the index kept of each.
    for (int width = 120; width <= 640; width += 13) {
      for (auto* view : {byBytes.get(), whole.get(), pieces.get()})
        view->resize(width, 300);
      QCOMPARE(whole->RowCount(), byBytes->RowCount());
      QCOMPARE(pieces->RowCount(), byBytes->RowCount());
    }
    pieces->MoveCaretToEnd();  // brought into view, as received bytes are
    QVERIFY(QTest::qWaitFor([&] { return pieces->PaintedEnd() == pieces->ShownEnd(); }, 5000));
  }

  void wideCharactersTakeTwoCells() {
    if (platform::SystemCodePage() != platform::kCodePageUtf8)
      QSKIP("shows the system's encoding as UTF-8; this system's code page is another");
    auto view = MakeView();
    const int columns = view->Columns();
    QString wide;
    for (int i = 0; i < columns; ++i)
      wide += QStringLiteral("中");
    view->AppendBytes(wide.toUtf8());
    QCOMPARE(view->LineCount(), 2);
    QCOMPARE(view->Text(), wide);
  }

  // A bar drawn a band at a time must look as the style draws it whole: every band's edge, the
  // slider and the arrows where bands cut through them, in every state the bar shows.
  void aScrollBarDrawnInBandsLooksAsDrawnWhole_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("active");
    const int enabled = QStyle::State_Enabled;
    QTest::newRow("one band") << 40 << 10 << enabled << 0;
    QTest::newRow("a band exactly") << ui::kBandPixels << 50 << enabled << 0;
    QTest::newRow("a band and a line") << ui::kBandPixels + 1 << 50 << enabled << 0;
    QTest::newRow("two bands and a line") << 2 * ui::kBandPixels + 1 << 0 << enabled << 0;
    QTest::newRow("tall, at the end") << 517 << 100 << enabled << 0;
    QTest::newRow("slider held") << 300 << 37 << (enabled | QStyle::State_Sunken)
                                 << int{QStyle::SC_ScrollBarSlider};
    QTest::newRow("arrow below hovered")
        << 300 << 60 << (enabled | QStyle::State_MouseOver) << int{QStyle::SC_ScrollBarAddLine};
    QTest::newRow("disabled") << 300 << 20 << 0 << 0;
  }
  void aScrollBarDrawnInBandsLooksAsDrawnWhole() {
    QFETCH(int, height);
    QFETCH(int, value);
    QFETCH(int, state);
    QFETCH(int, active);
    const std::unique_ptr<QStyle> whole(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(whole);
    const ui::ScrollBarInBands banded(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyleOptionSlider option;
    option.rect = QRect(0, 0, 16, height);
    option.palette = QApplication::palette();
    option.state = QStyle::State(state);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 100;
    option.singleStep = 1;
    option.pageStep = 20;
    option.sliderPosition = option.sliderValue = value;
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SubControls(active);
    const auto draw = [&](const QStyle& style) {
      QImage image(option.rect.size(), QImage::Format_RGB32);
      image.fill(QColor(0xFF, 0x00, 0xFF));  // what no band covered shows
      QPainter painter(&image);
      style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter);
      painter.end();
      return image;
    };
    QCOMPARE(draw(banded), draw(*whole));
  }

  // The area's own bar is drawn in bands where the style is Fusion (as it is on Linux here), and
  // shows what a plain bar shows.
  void theAreasScrollBarIsDrawnInBands() {
    const bool fusion = QApplication::style()->name().toLower() == QStringLiteral("fusion");
#ifndef _WIN32
    QVERIFY(fusion);
#endif
    auto view = MakeView(400, 300);
    QScrollBar* bar = view->verticalScrollBar();
    QCOMPARE(dynamic_cast<const ui::ScrollBarInBands*>(bar->style()) != nullptr, fusion);
    view->AppendBytes(Digits(10).repeated(500).replace('9', '\n'));
    view->MoveCaretToEnd();
    QVERIFY(QTest::qWaitFor([&] { return view->PaintedEnd() == view->ShownEnd(); }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return bar->updatesEnabled(); },
                            4 * ui::TReceiveLogView::kScrollBarRedrawMs));
    QVERIFY(bar->value() > 0);
    QScrollBar plain(Qt::Vertical);
    plain.resize(bar->size());
    plain.setRange(bar->minimum(), bar->maximum());
    plain.setPageStep(bar->pageStep());
    plain.setValue(bar->value());
    QCOMPARE(bar->grab().toImage().convertToFormat(QImage::Format_RGB32),
             plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
  }
};

QTEST_MAIN(ReceiveLogViewTest)
#include "receive_log_view_test.moc"
