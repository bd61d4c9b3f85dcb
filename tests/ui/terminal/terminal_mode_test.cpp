// Terminal mode in the window: off at first and kept between runs; while on, the screen lies over
// the receive area and follows its place, typed keys reach the device through the window's send
// path (counted in Tx), the Backspace choice is kept and used, and the log underneath keeps
// receiving, so leaving shows what came meanwhile; while off it takes no chunk. And the screen's
// own ways: the scrollback by the wheel and back to the bottom on a key, selection and copy, a
// paste sent with its line ends as Enter's, asked about when it is long.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "tests/ui/support/receive_window.h"
#include "ui/terminal/terminal_view.h"

namespace {

#ifdef Q_OS_WIN
constexpr int kWithinMs = 60000;
#else
constexpr int kWithinMs = 10000;
#endif

QString RowText(ui::TerminalScreen& screen, int row) {
  const std::u32string text = screen.RowText(row);
  return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// A window on a pseudo-terminal with its settings in `folder`.
std::unique_ptr<ui_test::ReceivingWindow> WindowKeepingIn(const QTemporaryDir& folder) {
  ui::TFrmMainPlatform platform;
  platform.SettingsFile = folder.path() + QStringLiteral("/settings.ini");
  return std::make_unique<ui_test::ReceivingWindow>(std::move(platform));
}

QAction& Item(ui::TFrmMain& window, const char* name) {
  return *window.findChild<QAction*>(QString::fromLatin1(name));
}

// What the device read within the time, once `size` bytes came.
QByteArray DeviceRead(test_support::PtyPair& device, std::size_t size) {
  std::string read;
  QElapsedTimer clock;
  clock.start();
  while (read.size() < size && clock.elapsed() < kWithinMs) {
    QTest::qWait(5);
    read += device.ReadAvailable();
  }
  return QByteArray::fromStdString(read);
}

}  // namespace

class TerminalModeTest : public QObject {
  Q_OBJECT

 private slots:
  void offAtFirstAndKeptBetweenRuns() {
    QTemporaryDir folder;
    {
      auto window = WindowKeepingIn(folder);
      ui::TFrmMain& w = **window;
      QVERIFY(!w.TerminalFeature.On());
      QVERIFY(!w.TerminalFeature.View().isVisible());
      QCOMPARE(w.Received.Size(), std::size_t{1});  // the area's feed alone
      QCOMPARE(Item(w, "TerminalMode").shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
      Item(w, "TerminalMode").trigger();
      QVERIFY(w.TerminalFeature.On());
      QVERIFY(w.TerminalFeature.View().isVisible());
      QCOMPARE(w.Received.Size(), std::size_t{2});
      QCOMPARE(w.TerminalFeature.View().geometry(), w.Memo1.geometry());
      Item(w, "Backspace BS").trigger();
    }
    auto window = WindowKeepingIn(folder);
    ui::TFrmMain& w = **window;
    QVERIFY(w.TerminalFeature.On());
    QVERIFY(w.TerminalFeature.View().isVisible());
    QCOMPARE(w.Received.Size(), std::size_t{2});
    QCOMPARE(w.TerminalFeature.Backspace(), ui::BackspaceByte::Bs);
  }

  void typedKeysGoToThePortCounted() {
    QTemporaryDir folder;
    auto window = WindowKeepingIn(folder);
    ui::TFrmMain& w = **window;
    Item(w, "TerminalMode").trigger();
    ui::TerminalView& view = w.TerminalFeature.View();
    QTest::keyClicks(&view, QStringLiteral("ls"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);  // the device's, not a copy
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(DeviceRead(window->Device(), 8), QByteArray("ls\x03\x7f\x1b[A\r"));
    // The device asks for application cursor keys; BS is chosen for Backspace.
    window->Receive("\x1b[?1h");
    Item(w, "Backspace BS").trigger();
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Backspace);
    QCOMPARE(DeviceRead(window->Device(), 4), QByteArray("\x1bOA\b"));
    QTRY_COMPARE_WITH_TIMEOUT(w.edTx.text(), QStringLiteral("Tx:12"), kWithinMs);
  }

  void theLogKeepsReceivingUnderneath() {
    QTemporaryDir folder;
    auto window = WindowKeepingIn(folder);
    ui::TFrmMain& w = **window;
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(w.TerminalFeature.On());
    ui::TerminalView& view = w.TerminalFeature.View();
    window->Receive("hello\r\n\x1b[31mred\x1b[0m");
    QTRY_VERIFY_WITH_TIMEOUT(view.Settled(), kWithinMs);
    QCOMPARE(RowText(view.Screen(), 0), QStringLiteral("hello"));
    QCOMPARE(RowText(view.Screen(), 1), QStringLiteral("red"));
    QCOMPARE(w.Memo1.Bytes(), QByteArray("hello\r\n\x1b[31mred\x1b[0m"));
    QTRY_COMPARE_WITH_TIMEOUT(w.edRx.text(), QStringLiteral("Rx:19"), kWithinMs);
    // Leaving: the log shows, the screen takes nothing more.
    QTest::keyClick(&view, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!w.TerminalFeature.On());
    QVERIFY(!view.isVisible());
    QCOMPARE(w.Received.Size(), std::size_t{1});
    window->Receive("\r\nafter");
    QTest::qWait(2 * ui::TerminalView::kFrameMs);
    QCOMPARE(RowText(view.Screen(), 2), QString());
    QCOMPARE(w.Memo1.Bytes(), QByteArray("hello\r\n\x1b[31mred\x1b[0m\r\nafter"));
  }

  void theScreenFollowsTheAreasSize() {
    QTemporaryDir folder;
    auto window = WindowKeepingIn(folder);
    ui::TFrmMain& w = **window;
    Item(w, "TerminalMode").trigger();
    ui::TerminalView& view = w.TerminalFeature.View();
    const int columns = view.Screen().Columns();
    const int rows = view.Screen().Rows();
    QVERIFY(columns > 20 && rows > 5);
    w.resize(w.width() + 200, w.height() + 100);
    QTRY_COMPARE_WITH_TIMEOUT(view.geometry(), w.Memo1.geometry(), kWithinMs);
    QVERIFY(view.Screen().Columns() > columns);
    QVERIFY(view.Screen().Rows() > rows);
  }
};

// The screen's own ways, on a view of its own.
class TerminalViewTest : public QObject {
  Q_OBJECT

 private:
  QByteArray sent_;
  qsizetype asked_ = -1;
  bool answer_ = false;

  std::unique_ptr<ui::TerminalView> MakeView(QWidget& parent) {
    ui::TerminalViewHooks hooks;
    hooks.Send = [this](std::string_view bytes) {
      sent_.append(bytes.data(), qsizetype(bytes.size()));
    };
    hooks.Options = [] {
      ui::KeyBytesOptions options;
      options.enter = ui::SendLineEnd::CrLf;
      return options;
    };
    hooks.AskPaste = [this](qsizetype bytes) {
      asked_ = bytes;
      return answer_;
    };
    auto view = std::make_unique<ui::TerminalView>(&parent, parent.font(), std::move(hooks));
    view->setGeometry(0, 0, 400, 200);
    view->show();
    return view;
  }

 private slots:
  void init() {
    sent_.clear();
    asked_ = -1;
  }

  // What the cells hold is what is drawn: a red run in red, a run on a blue background on blue,
  // a bold and an underlined run (drawn two ways) with ink in their cells, blank cells paper.
  void theCellsAreDrawnInTheirColours() {
    // Wine's offscreen platform has no fonts: its stand-in glyphs do not keep to the grid.
    if (QFontDatabase::families().isEmpty()) QSKIP("no font on this platform");
    QWidget parent;
    parent.resize(400, 200);
    auto view = MakeView(parent);
    parent.show();
    view->Take("\x1b[31mRRRR\x1b[0m \x1b[44mBBBB\x1b[0m \x1b[1mbold\x1b[0m \x1b[4mund\x1b[0m");
    QTRY_VERIFY(view->Settled());
    const QImage image = view->grab().toImage();
    const QFontMetrics metrics(parent.font());
    const int cell = metrics.horizontalAdvance(QLatin1Char('M'));
    const int row = metrics.height();
    const auto count = [&](int firstCell, int cells, auto&& wanted) {
      int n = 0;
      for (int y = 0; y < row; ++y)
        for (int x = firstCell * cell; x < (firstCell + cells) * cell; ++x)
          if (wanted(QColor(image.pixel(x, y)))) ++n;
      return n;
    };
    const auto red = [](const QColor& c) {
      return c.red() > 120 && c.green() < 90 && c.blue() < 90;
    };
    const auto blue = [](const QColor& c) {
      return c.blue() > 100 && c.red() < 90 && c.green() < 90;
    };
    const auto dark = [](const QColor& c) { return c.lightness() < 100; };
    const QColor paper(image.pixel(cell / 2, 2 * row + row / 2));  // a row nothing was written on
    QVERIFY2(count(0, 4, red) > 4 * cell / 2, "the red run");
    QCOMPARE(count(0, 4, blue), 0);
    QVERIFY2(count(5, 4, blue) > 4 * cell * row / 2, "the blue background");
    QVERIFY2(count(10, 4, dark) > 4 * cell / 2, "the bold run");
    QVERIFY2(count(15, 3, dark) > 3 * cell / 2, "the underlined run");
    // Below the text, the cells are paper.
    int unwritten = 0;
    for (int y = 2 * row; y < 3 * row; ++y)
      for (int x = 0; x < 20 * cell; ++x)
        if (QColor(image.pixel(x, y)) != paper) ++unwritten;
    QCOMPARE(unwritten, 0);
  }

  void theWheelScrollsBackAndAKeyReturns() {
    QWidget parent;
    parent.resize(400, 200);
    auto view = MakeView(parent);
    parent.show();
    for (int i = 0; i < 100; ++i)
      view->Take(QByteArray("line ") + QByteArray::number(i) + "\r\n");
    QTRY_VERIFY(view->Settled());
    QVERIFY(view->Screen().Scrollback().size() > 50);
    QWheelEvent up(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &up);
    QCOMPARE(view->ScrolledUp(), 3);
    // Lines that come meanwhile do not move what the user reads.
    view->Take("more\r\n");
    QTRY_VERIFY(view->Settled());
    QCOMPARE(view->ScrolledUp(), 4);
    QTest::keyClick(view.get(), Qt::Key_A);
    QCOMPARE(view->ScrolledUp(), 0);
    QCOMPARE(sent_, QByteArray("a"));
  }

  void selectionIsCopied() {
    QWidget parent;
    parent.resize(400, 200);
    auto view = MakeView(parent);
    parent.show();
    view->Take("first line\r\nsecond\r\n");
    QTRY_VERIFY(view->Settled());
    view->SelectAll();
    QVERIFY(view->SelectedText().startsWith(QStringLiteral("first line\nsecond")));
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("first line\nsecond")));
    QVERIFY(sent_.isEmpty());  // Ctrl+Shift+C copies; nothing goes to the device
  }

  void pasteSendsAndAsksWhenLong() {
    QWidget parent;
    auto view = MakeView(parent);
    QApplication::clipboard()->setText(QStringLiteral("ls\nexit\n"));
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(sent_, QByteArray("ls\r\nexit\r\n"));  // line ends as Enter's
    QCOMPARE(asked_, qsizetype(-1));
    sent_.clear();
    const QString longText(int(ui::TerminalView::kAskAboveBytes) + 1, QLatin1Char('x'));
    QApplication::clipboard()->setText(longText);
    answer_ = false;
    view->Paste();
    QCOMPARE(asked_, ui::TerminalView::kAskAboveBytes + 1);
    QVERIFY(sent_.isEmpty());
    answer_ = true;
    view->Paste();
    QCOMPARE(sent_, longText.toLatin1());
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int failed = 0;
  {
    TerminalModeTest test;
    failed |= QTest::qExec(&test, argc, argv);
  }
  {
    TerminalViewTest test;
    failed |= QTest::qExec(&test, argc, argv);
  }
  return failed;
}
#include "terminal_mode_test.moc"
