// The window on Windows' own platform plugin (tools/test-windows.sh runs it under Wine on an X
// server of its own): it starts and quits; its system menu ends with a separator and 关于, whose
// command opens the About box; staying on top pins the window in place (the system's topmost
// style, no hide, same place); the port box lists the ports the registry names.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/win32/windows_headers.h"
#include "tests/support/test_port.h"
#include "tests/ui/support/modal_watcher.h"
#include "ui/window/frm_main.h"

namespace {

HWND NativeWindow(ui::TFrmMain& window) {
  return reinterpret_cast<HWND>(window.winId());
}

bool IsTopmost(HWND window) {
  return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Counts the times a widget is hidden: changing a Qt window's flags hides and shows it again.
class HideCounter : public QObject {
 public:
  explicit HideCounter(QWidget& watched) { watched.installEventFilter(this); }
  int hides = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++hides;
    return false;
  }
};

}  // namespace

class WindowsWindowTest : public QObject {
  Q_OBJECT

 private:
  static std::unique_ptr<ui::TFrmMain> Shown() {
    auto window = std::make_unique<ui::TFrmMain>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get(), 10000)) qWarning("window not exposed");
    return window;
  }

 private slots:
  void runsOnTheSystemsOwnPlatform() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
  }

  void startsAndQuits() {
    auto window = Shown();
    QVERIFY(IsWindowVisible(NativeWindow(*window)));
    QTimer::singleShot(200, window.get(),
                       [&window] { QTest::mouseClick(&window->BitBtn1, Qt::LeftButton); });
    QTimer guard;  // ends a loop that the exit button failed to end
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    guard.start(30000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window->isVisible());
  }

  void systemMenuEndsWithTheAboutItem() {
    auto window = Shown();
    HMENU menu = GetSystemMenu(NativeWindow(*window), FALSE);
    QVERIFY(menu);
    const int count = GetMenuItemCount(menu);
    QVERIFY2(count >= 3, qPrintable(QString::number(count)));  // the system's own items first
    QCOMPARE(GetMenuItemID(menu, count - 1), UINT(ui::IDM_ABOUT));
    wchar_t text[32] = {};
    QVERIFY(GetMenuStringW(menu, count - 1, text, 32, MF_BYPOSITION) > 0);
    QCOMPARE(QString::fromWCharArray(text), QStringLiteral("关于"));
    MENUITEMINFOW before = {};
    before.cbSize = sizeof before;
    before.fMask = MIIM_FTYPE;
    QVERIFY(GetMenuItemInfoW(menu, count - 2, TRUE, &before));
    QVERIFY(before.fType & MFT_SEPARATOR);
  }

  void systemMenuCommandOpensTheAboutBox() {
    auto window = Shown();
    ui_test::ModalWatcher watcher;
    // As the system sends it when the item is chosen.
    QVERIFY(PostMessageW(NativeWindow(*window), WM_SYSCOMMAND, ui::IDM_ABOUT, 0));
    QTRY_COMPARE_WITH_TIMEOUT(watcher.boxes.size(), std::size_t(1), 10000);
    QCOMPARE(watcher.boxes[0].caption, QStringLiteral("关于"));
    QVERIFY2(watcher.boxes[0].text.startsWith(QStringLiteral("串口调试终端")),
             qPrintable(watcher.boxes[0].text));
    // The system's own commands stay the system's: restoring the window opens nothing.
    QVERIFY(PostMessageW(NativeWindow(*window), WM_SYSCOMMAND, SC_RESTORE, 0));
    QTest::qWait(300);
    QCOMPARE(watcher.boxes.size(), std::size_t(1));
  }

  void stayOnTopPinsTheWindowInPlace() {
    auto window = Shown();
    const HWND native = NativeWindow(*window);
    const QRect before = window->geometry();
    HideCounter counter(*window);
    QVERIFY(!IsTopmost(native));

    QTest::mouseClick(&window->SpeedButton1, Qt::LeftButton);
    QVERIFY(IsTopmost(native));
    QCOMPARE(NativeWindow(*window), native);  // the same native window, not one made anew
    QCOMPARE(counter.hides, 0);
    QVERIFY(IsWindowVisible(native));
    QCOMPARE(window->geometry(), before);

    QTest::mouseClick(&window->SpeedButton1, Qt::LeftButton);
    QVERIFY(!IsTopmost(native));
    QCOMPARE(counter.hides, 0);
    QCOMPARE(window->geometry(), before);
  }

  void portBoxListsTheRegistrysPorts() {
    const std::optional<test_support::TestPort> port = test_support::FindTestPort();
    if (!port) QSKIP("no test line (tools/test-windows.sh maps one)");
    ui::TFrmMain window;  // the machine's own port list: HARDWARE\DEVICEMAP\SERIALCOMM
    QStringList items;
    for (int i = 0; i < window.ComboBox1.count(); ++i)
      items.append(window.ComboBox1.itemText(i));
    QVERIFY2(items.contains(QString::fromStdString(port->portName)), qPrintable(items.join(' ')));
  }
};

QTEST_MAIN(WindowsWindowTest)
#include "windows_window_test.moc"
