// The window at start and its window-level commands: every control as the user first sees it,
// Comm1's settings, the client area between the menu bar and the status strip, the layout as
// the window is resized, the tab order, the menus' items, the About box, staying on top and the
// exit button.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFontDatabase>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "tests/ui/support/scratch_port_list.h"
#include "ui/window/frm_main.h"
#include "ui/window/pictures.h"

namespace {

// Tries the kinds of control in turn and gives the text of the first that fits. Panels, group
// boxes and other kinds give an empty string, which is why their rows in controlsAtStart_data
// expect "". A label that shows a picture has an empty text as well.
QString TextOf(const QWidget* control) {
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (auto* box = qobject_cast<const QComboBox*>(control)) return box->currentText();
  if (auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return memo->toPlainText();
  if (auto* spin = qobject_cast<const QSpinBox*>(control)) return spin->text();
  return {};
}

// Brings both sides of a comparison to one format, since images of different formats never compare
// equal. With premultiplied alpha a fully transparent pixel is all zeros, so a colour hidden under
// it makes no difference.
QImage Pixels(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

// Each test builds its own window, so no state of a window passes from one test to the next; the
// shared part is the folder that initTestCase fills. Tests that send keys or clicks first call
// ShowActive, and those that open a menu or a modal box set up a ModalWatcher beforehand and then
// read what it recorded.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // A window over an empty port tree, so that no port of this machine gets in.
  std::unique_ptr<ui::TFrmMain> MakeWindow() {
    // The folder's path serves as the root of the port tree. No translator is installed, so the
    // texts expected below are the Chinese source strings.
    ui::TFrmMainPlatform platform;
    platform.PortListSource = ports_.PathText();
    return std::make_unique<ui::TFrmMain>(std::move(platform));
  }

  // Returns void because QVERIFY leaves its function with a bare return. The 5000 ms are an upper
  // limit, not a delay: the wait ends as soon as the window is active.
  static void ShowActive(ui::TFrmMain& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, 5000));
  }

  ui_test::ScratchFolder ports_;

 private slots:
  // QTest calls this once, before the first test. The two empty folders make a port list that can
  // be read and has no entries; a root that does not exist is a different case, tested in
  // unreadablePortListLeavesTheBoxEmpty.
  void initTestCase() {
    ports_.MakeFolder("sys/class/tty");
    ports_.MakeFolder("dev");
  }

  // One row for each control: its object name, the text TextOf should give, its state and its
  // place. The bounds are relative to the control's parent, not to the window.
  void controlsAtStart_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QRect>("bounds");
    // The rows describe a window whose port is closed: ImageOff shows while ImageOn is hidden, and
    // btnSend is disabled. The bounds fit together, so a change to one often means changing
    // others: Panel1's height of 416 is Panel2's top, and 416 + 115 gives the 531 of the client
    // area.
    const struct {
      const char* name;
      const char* text;
      bool enabled, visible;
      QRect bounds;
    } rows[] = {
        {"GroupBox1", "", true, true, {4, 0, 141, 161}},
        {"ImageOn", "", true, false, {13, 127, 32, 32}},
        {"Label3", "端  口", true, true, {10, 15, 36, 12}},
        {"Label4", "波特率", true, true, {10, 37, 36, 12}},
        {"Label5", "校验位", true, true, {10, 60, 36, 12}},
        {"Label6", "数据位", true, true, {10, 83, 36, 12}},
        {"Label7", "停止位", true, true, {10, 106, 36, 12}},
        {"ImageOff", "", true, true, {10, 124, 32, 32}},
        {"btnSwitch", "打开串口", true, true, {53, 128, 79, 25}},
        {"ComboBox1", "", true, true, {53, 11, 79, 20}},
        {"ComboBox2", "9600", true, true, {53, 33, 79, 20}},
        {"ComboBox3", "None", true, true, {53, 56, 79, 20}},
        {"ComboBox4", "8", true, true, {53, 79, 79, 20}},
        {"ComboBox5", "1", true, true, {53, 102, 79, 20}},
        {"Panel5", "接收区", true, true, {96, 165, 49, 21}},
        {"Button6", "清空接收区", true, true, {8, 165, 81, 21}},
        {"cbRecHex", "十六进制显示", true, true, {8, 228, 97, 17}},
        {"cbAutoClean", "自动清空", true, true, {8, 208, 73, 17}},
        {"btnStopShow", "停止显示", true, true, {8, 186, 81, 21}},
        {"Button8", "保存数据", true, true, {8, 247, 65, 21}},
        {"Button9", "更改路径", true, true, {75, 247, 70, 21}},
        {"edPath", nullptr, true, true, {8, 270, 139, 23}},  // the save folder: below
        {"Memo1", "", true, true, {153, 1, 544, 414}},
        {"Panel1", "", true, true, {0, 0, 698, 416}},
        {"Panel2", "", true, true, {0, 416, 698, 115}},
        {"Panel3", "", true, true, {1, 1, 152, 414}},
        {"Label1", "自动发送周期", true, true, {8, 74, 72, 12}},
        {"Label2", "毫秒", true, true, {160, 74, 24, 12}},
        {"SpeedButton1", "", true, true, {5, 91, 22, 20}},
        {"cbsendHex", "十六进制发送", true, true, {8, 52, 97, 17}},
        {"cbAutoSend", "自动发送", true, true, {8, 30, 81, 17}},
        {"SpinEdit1", "1000", true, true, {82, 70, 73, 24}},
        {"Button1", "清空重填", true, true, {8, 5, 65, 21}},
        {"Panel4", "发送区", true, true, {96, 5, 49, 21}},
        {"btnSend", "手动发送", false, true, {85, 28, 60, 21}},
        {"Button3", "选择发送文件", true, true, {187, 70, 81, 21}},
        {"Button4", "发送文件", true, true, {480, 70, 65, 21}},
        {"edSendFile", "还没有选择文件", true, true, {272, 70, 204, 23}},
        {"Memo2", "", true, true, {152, 5, 528, 60}},
        {"edStatus", " STATUS:COM Port Closed", true, true, {27, 91, 240, 23}},
        {"edRx", "Rx:0", true, true, {272, 91, 100, 23}},
        {"edTx", "Tx:0", true, true, {376, 91, 100, 23}},
        {"Button5", "计数清零", true, true, {480, 91, 65, 21}},
        {"BitBtn1", "退出", true, true, {614, 89, 64, 23}},
    };
    for (const auto& row : rows) {
      // The save folder starts as COMRec at the top of drive C: on Windows, in the home folder
      // elsewhere.
#ifdef Q_OS_WIN
      const QString saveFolder = QStringLiteral("C:\\COMRec\\");
#else
      // The home folder differs between machines, so this text is worked out here and not written
      // in the table.
      const QString saveFolder = QDir::homePath() + QStringLiteral("/COMRec/");
#endif
      // A null text marks the one row whose text is the save folder; "" is a real expectation,
      // that of an empty text. The literals hold Chinese, hence fromUtf8.
      const QString text = row.text ? QString::fromUtf8(row.text) : saveFolder;
      QTest::newRow(row.name) << QString::fromLatin1(row.name) << text << row.enabled << row.visible
                              << row.bounds;
    }
  }
  void controlsAtStart() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QFETCH(QRect, bounds);
    auto window = MakeWindow();
    window->show();
    // A child counts as visible only once its window is shown, so the checks of visibility and
    // bounds wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Searches all levels below the window, so a control is found in whichever panel it sits.
    // Renaming a control's object breaks its row here.
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY2(control, "no control of that object name");
    QCOMPARE(TextOf(control), text);
    QCOMPARE(control->isEnabled(), enabled);
    QCOMPARE(control->isVisible(), visible);
    QCOMPARE(control->geometry(), bounds);
  }

  // The window is not shown here: these values must hold as soon as it is constructed.
  void settingsAtStart() {
    auto window = MakeWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Varnok版串口调试软件V1.3B  任意波特率   "));
    QCOMPARE(window->centralWidget()->size(), QSize(698, 531));
    QVERIFY(!window->cbRecHex.isChecked());
    QVERIFY(window->cbAutoClean.isChecked());
    QVERIFY(!window->cbsendHex.isChecked());
    QVERIFY(!window->cbAutoSend.isChecked());
    QCOMPARE(window->SpinEdit1.minimum(), 1);
    QCOMPARE(window->SpinEdit1.maximum(), 100000000);
    // The timer is idle but already has its interval, the same 1000 that SpinEdit1 shows at the
    // start.
    QVERIFY(!window->Timer1.isActive());
    QCOMPARE(window->Timer1.interval(), 1000);
    QVERIFY(window->Memo1.isReadOnly());
    QVERIFY(!window->Memo2.isReadOnly());
    // A Tab typed into Memo2 goes into the text instead of moving the focus on.
    QVERIFY(!window->Memo2.tabChangesFocus());
    for (const QLineEdit* edit :
         {&window->edPath, &window->edSendFile, &window->edStatus, &window->edRx, &window->edTx}) {
      QVERIFY2(edit->isReadOnly(), qPrintable(edit->objectName()));
    }
    QCOMPARE(window->SpeedButton1.toolTip(), QStringLiteral("固定窗体"));
    QVERIFY(!window->SpeedButton1.isDown());
    QCOMPARE(window->ImageList1.Count(), 2);

    // Lists a box's items in order, so that one comparison covers their texts, their number and
    // their sequence.
    const auto items = [](const QComboBox& box) {
      QStringList texts;
      for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
      return texts;
    };
    QCOMPARE(items(window->ComboBox2),
             QStringList({QStringLiteral("输入特定值"), "300", "600", "1200", "2400", "4800",
                          "9600", "10416", "19200", "38400", "56000", "57600", "115200"}));
    // Counted from the entry for typing a value at 0: 300 is 1, 600 is 2, and so on to 9600 at 6.
    // A rate inserted before 9600 shifts this index.
    QCOMPARE(window->ComboBox2.currentIndex(), 6);
    QVERIFY(!window->ComboBox2.isEditable());
    QCOMPARE(items(window->ComboBox3), QStringList({"None", "Odd", "Even", "Mark", "Space"}));
    QCOMPARE(items(window->ComboBox4), QStringList({"5", "6", "7", "8"}));
    // Index 3 is "8", the last of the four sizes.
    QCOMPARE(window->ComboBox4.currentIndex(), 3);
    QCOMPARE(items(window->ComboBox5), QStringList({"1", "1.5", "2"}));
    for (const QComboBox* box :
         {&window->ComboBox1, &window->ComboBox3, &window->ComboBox4, &window->ComboBox5}) {
      QVERIFY2(!box->isEditable(), qPrintable(box->objectName()));
    }
  }

  void fontIsChineseAtTwelvePixels() {
#ifdef Q_OS_WIN
    QSKIP("Wine's fresh prefix has no Chinese font to find");
#endif
    auto window = MakeWindow();
    const QFont font = window->font();
    // pixelSize() is -1 for a font whose size was set in points, so this also checks that the size
    // was given in pixels.
    QCOMPARE(font.pixelSize(), 12);
    // The family found depends on the machine, so the test asks whether it can write simplified
    // Chinese and does not compare names.
    QVERIFY2(
        QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::SimplifiedChinese),
        qPrintable(font.family()));
    QCOMPARE(window->btnSwitch.font().pixelSize(), 12);  // the controls take the window's
  }

  // Reads Comm1 after the constructor has finished, so a value here may come from the stored
  // properties or from a choice made at the start, such as the empty port name.
  void commHasStoredPropertiesThenStartChoices() {
    auto window = MakeWindow();
    const serial::TComm& comm = *window->Comm1;
    QCOMPARE(comm.CommName(), std::string());  // no port listed: the stored COM2 is replaced
    QCOMPARE(comm.BaudRate(), 9600u);
    QCOMPARE(comm.Parity(), serial::TParity::None);
    QCOMPARE(comm.ByteSize(), serial::TByteSize::_8);
    QCOMPARE(comm.StopBits(), serial::TStopBits::_1);
    QCOMPARE(comm.DtrControl(), serial::TDtrControl::DtrEnable);
    QCOMPARE(comm.RtsControl(), serial::TRtsControl::RtsEnable);
    QVERIFY(comm.TxContinueOnXoff());
    QVERIFY(!comm.ParityCheck());
    // The casts give both sides of QCOMPARE the same type; a plain 500 would be an int.
    QCOMPARE(comm.XonLimit(), serial::Word(500));
    QCOMPARE(comm.XoffLimit(), serial::Word(500));
    // Software flow control's usual pair of ASCII control characters, DC1 and DC3.
    QCOMPARE(comm.XonChar(), char(0x11));
    QCOMPARE(comm.XoffChar(), char(0x13));
    QCOMPARE(comm.ReadIntervalTimeout(), 100u);
    QCOMPARE(comm.ReadTotalTimeoutConstant(), 0u);
    QCOMPARE(comm.WriteTotalTimeoutConstant(), 0u);
    QCOMPARE(comm.CommPort(), serial::Byte(1));
    QCOMPARE(comm.InputLen(), serial::Word(1));
    QCOMPARE(comm.InBufferSize(), serial::Word(2048));
    QVERIFY(!comm.PortOpen());
    // A receive handler must already be attached while the port is still closed, so that it is in
    // place when the port opens.
    QVERIFY(comm.OnReceiveData());
  }

  void portBoxListsTheMachinesPortsAndPicksTheFirst() {
    ui_test::ScratchPortList machine;
    // Added out of order on purpose: the list in the box must come from sorting, not from the
    // order of creation.
    for (const char* name : {"ttyS2", "ttyUSB0", "ttyS10", "ttyS0"})
      machine.Add(QString::fromLatin1(name));
    ui::TFrmMainPlatform platform;
    platform.PortListSource = machine.Source();
    ui::TFrmMain window(std::move(platform));
    QStringList items;
    for (int i = 0; i < window.ComboBox1.count(); ++i)
      items.append(window.ComboBox1.itemText(i));
    // The order is that of strings, not of numbers: ttyS10 stands before ttyS2 because "1" sorts
    // before "2".
    QCOMPARE(items, QStringList({"ttyS0", "ttyS10", "ttyS2", "ttyUSB0"}));
    QCOMPARE(window.ComboBox1.currentIndex(), 0);
    // The choice must reach Comm1 as well as the box; both are set without any action by the user.
    QCOMPARE(window.Comm1->CommName(), std::string("ttyS0"));
  }

  void unreadablePortListLeavesTheBoxEmpty() {
    ui_test::ScratchFolder nowhere;
    ui::TFrmMainPlatform platform;
    // The folder exists but the path below it was never made, so the source cannot be read. The
    // constructor has to get through this, with an empty box and an empty port name.
    platform.PortListSource = (nowhere.Path() + "/no-such-root").toStdString();
    ui::TFrmMain window(std::move(platform));
    QCOMPARE(window.ComboBox1.count(), 0);
    QCOMPARE(window.ComboBox1.currentText(), QString());
    QCOMPARE(window.Comm1->CommName(), std::string());
  }

  void clientAreaSitsBetweenTheBars() {
    auto window = MakeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget* client = window->centralWidget();
    QCOMPARE(client, &window->ClientArea);
    QCOMPARE(window->Panel1.parentWidget(), client);
    QCOMPARE(window->Panel2.parentWidget(), client);
    const QRect bar = window->menuBar()->geometry();
    const QRect strip = window->statusBar()->geometry();
    // Without these two checks a bar of height zero would pass the comparisons below unnoticed.
    QVERIFY(bar.height() > 0);
    QVERIFY(strip.height() > 0);
    QVERIFY(window->statusBar()->isVisible());
    QCOMPARE(bar.top(), 0);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a bar 22 high,
    // bottom() is 21, the client area starts at 22 and ends at 552, and the strip's top is 553.
    QCOMPARE(client->geometry(), QRect(0, bar.bottom() + 1, 698, 531));
    QCOMPARE(strip.top(), client->geometry().bottom() + 1);
    QCOMPARE(window->size(), QSize(698, 531 + bar.height() + strip.height()));
#ifndef Q_OS_WIN  // Windows' fonts grow the bars after the window was placed: left as it is
    // Grown by the bars, and still at the centre of the screen.
    const QPoint offCentre =
        window->frameGeometry().center() - window->screen()->availableGeometry().center();
    // The two offsets count together: one pixel off in each direction passes, two in one and one
    // in the other do not. Whole-number centres need this little room for rounding.
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
#endif
  }

  void minimumSizeHoldsForTheClientArea() {
    auto window = MakeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget* client = window->centralWidget();
    // The client area's minimum is fixed, while the window's is that plus the height of both bars,
    // which depends on the font. That is why the bars are measured and not written as a number.
    QCOMPARE(client->minimumSize(), QSize(627, 444));
    const int bars = window->menuBar()->height() + window->statusBar()->height();
    QCOMPARE(window->minimumSize(), QSize(627, 444 + bars));
    // Smaller than the minimum both ways; QWidget holds a resize to the minimum size, so the
    // window stops there and the client area keeps its full 627 by 444.
    window->resize(400, 300);
    QCOMPARE(window->size(), QSize(627, 444 + bars));
    QCOMPARE(client->size(), QSize(627, 444));
  }

  void panelsFollowTheWindowSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("larger") << QSize(1000, 760);
    // The same size that minimumSizeHoldsForTheClientArea expects as the least.
    QTest::newRow("smallest") << QSize(627, 444);
  }
  void panelsFollowTheWindowSize() {
    QFETCH(QSize, size);
    auto window = MakeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The client area takes the size; the bars add theirs around it.
    const QSize frame = window->size() - window->centralWidget()->size();
    // The frame is the difference between window and client area, so adding it back makes the
    // client area come out at exactly the size asked for.
    window->resize(size + frame);
    QTRY_COMPARE(window->centralWidget()->size(), size);
    const int w = size.width();
    const int h = size.height();
    // Waits again, as the panels may be placed only after the client area has its size; once
    // Panel2 is right, the others are compared at once. At 1000 by 760 it is (0, 645, 1000, 115).
    QTRY_COMPARE(window->Panel2.geometry(), QRect(0, h - 115, w, 115));
    QCOMPARE(window->Panel1.geometry(), QRect(0, 0, w, h - 115));
    QCOMPARE(window->Panel3.geometry(), QRect(1, 1, 152, h - 117));
    // Each formula gives the table's numbers at the start size of 698 by 531: 698 - 154 = 544 and
    // 531 - 117 = 414 here, 698 - 170 = 528 for Memo2, and 698 - 84 = 614 for BitBtn1's left edge.
    QCOMPARE(window->Memo1.geometry(), QRect(153, 1, w - 154, h - 117));
    QCOMPARE(window->Memo2.geometry(), QRect(152, 5, w - 170, 60));   // widens
    QCOMPARE(window->BitBtn1.geometry(), QRect(w - 84, 89, 64, 23));  // keeps to the right
    QCOMPARE(window->edStatus.geometry(), QRect(27, 91, 240, 23));    // the rest stays put
  }

  void tabOrderFollowsThePanels() {
    auto window = MakeWindow();
    // btnSend belongs in the list although it is disabled at the start, because the walk looks at
    // the focus policy and not at the enabled state. The memos and the read-only fields are
    // absent, so making one of them a Tab stop fails this test.
    const QStringList expected = {
        "btnSwitch", "ComboBox1",   "ComboBox2",   "ComboBox3", "ComboBox4", "ComboBox5",
        "Button6",   "btnStopShow", "cbAutoClean", "cbRecHex",  "Button8",   "Button9",
        "Button1",   "cbAutoSend",  "cbsendHex",   "btnSend",   "SpinEdit1", "Button3",
        "Button4",   "Button5",     "BitBtn1"};
    QStringList chain;
    QWidget* widget = &window->btnSwitch;
    // Qt's focus chain is a ring, so the walk ends when it is back at btnSwitch; do-while lets it
    // take that first widget before the end condition is tested.
    do {
      // The chain also holds widgets that take no Tab, unnamed inner parts of controls, and Qt's
      // own helpers, whose names begin with qt_. These are passed over.
      if ((widget->focusPolicy() & Qt::TabFocus) && widget->window() == window.get() &&
          !widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_")) {
        chain.append(widget->objectName());
      }
      widget = widget->nextInFocusChain();
    } while (widget != &window->btnSwitch);
    QCOMPARE(chain, expected);
  }

  void aboutBoxFromTheContextMenu() {
    auto window = MakeWindow();
    ShowActive(*window);
    // Must exist before the event is sent: sendEvent returns only after the event has been
    // handled.
    ui_test::ModalWatcher watcher(QStringLiteral("关于"));
    // In the bare bottom panel, between the buttons: no menu of its own there.
    const QWidget* client = window->centralWidget();
    // In client coordinates. Panel2 starts at y = 416, so this is its row 100: to the right of
    // Button5, which ends at 545, and to the left of BitBtn1, which starts at 614.
    const QPoint where(560, 516);
    QWidget* under = client->childAt(where);
    // childAt gives the innermost child at the point. If a control is ever moved there, this line
    // fails and says so, before the menu is blamed.
    QCOMPARE(under, &window->Panel2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, under->mapFrom(client, where),
                            client->mapToGlobal(where));
    // Delivered straight to the panel, with the position in the panel's own coordinates and on the
    // screen, as a real right click would carry it.
    QApplication::sendEvent(under, &click);
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(1));
    QCOMPARE(watcher.menus.size(), std::size_t(1));
    QCOMPARE(watcher.menus[0], QStringList({QStringLiteral("关于")}));
    const ui_test::SeenBox& box = watcher.boxes[0];
    QCOMPARE(box.caption, QStringLiteral("关于"));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.parentedToWindow);
    const QStringList lines = box.text.split(u'\n');
    // split keeps empty parts, so blank lines count towards the twelve.
    QCOMPARE(lines.size(), 12);
    QVERIFY2(lines[0].contains(QStringLiteral("串口调试终端")), qPrintable(lines[0]));
    // A null QString compares equal to an empty one, so this finds a blank line.
    QVERIFY(lines.contains(QString()));  // some empty
    QVERIFY(std::any_of(lines.begin(), lines.end(),
                        [](const QString& line) { return line.startsWith("    "); }));  // indented
  }

  void aboutBoxFromF1AndFromTheCommand() {
    auto window = MakeWindow();
    ShowActive(*window);
    ui_test::ModalWatcher watcher;
    QTest::keyClick(window.get(), Qt::Key_F1);
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(1));
    window->HandleSysCommand(ui::IDM_ABOUT);
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(2));
    QCOMPARE(watcher.boxes[1].text, watcher.boxes[0].text);
    QCOMPARE(watcher.boxes[0].caption, QStringLiteral("关于"));
    // Differs from the About command in the lowest bit only, so the whole value has to be
    // compared: a handler that ignored the low bits would open a third box.
    window->HandleSysCommand(ui::IDM_ABOUT | 1);  // another command: no box (it would be modal)
    QCOMPARE(watcher.boxes.size(), std::size_t(2));
  }

  void helpMenuOpensTheAboutBox() {
    auto window = MakeWindow();
    ShowActive(*window);
    QMenuBar* bar = window->menuBar();
    QStringList titles;
    for (const QAction* menu : bar->actions()) {
      titles.append(menu->text());
      // No Alt letter: Alt+S and the client area's Alt letters stay theirs.
      QVERIFY2(QKeySequence::mnemonic(menu->text()).isEmpty(), qPrintable(menu->text()));
    }
    QCOMPARE(titles,
             QStringList({QStringLiteral("端口"), QStringLiteral("显示"), QStringLiteral("发送"),
                          QStringLiteral("线路"), QStringLiteral("记录"), QStringLiteral("自动"),
                          QStringLiteral("帮助")}));

    ui_test::ModalWatcher watcher(QStringLiteral("关于"));
    // Clicks the centre of the last title, so 帮助 has to stay at the end of the bar; the list
    // compared above makes sure of that first.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().last()).center());
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(1));
    QCOMPARE(watcher.menus.size(), std::size_t(1));
    QCOMPARE(watcher.menus[0], QStringList({QStringLiteral("关于")}));
    QCOMPARE(watcher.boxes[0].caption, QStringLiteral("关于"));
    QCOMPARE(watcher.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    window->HandleSysCommand(ui::IDM_ABOUT);  // the same box as the command's
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(2));
    QCOMPARE(watcher.boxes[0].text, watcher.boxes[1].text);
  }

  // The features fill the menus in their order: the window's place first in 显示, then the
  // receive options; 记录 ends with finding, after the capture's items. Ctrl+F reaches it.
  void viewAndRecordMenusHoldTheirItemsInOrder() {
    auto window = MakeWindow();
    // Lists a menu found by its object name, with "-" for each separator, so that the grouping is
    // compared along with the order. A submenu appears as the text of its own entry.
    const auto texts = [&](const char* name) {
      QStringList items;
      for (const QAction* item : window->findChild<QMenu*>(QString::fromLatin1(name))->actions())
        items.append(item->isSeparator() ? QStringLiteral("-") : item->text());
      return items;
    };
    // The packet gap's value is part of the item's text, so a different starting value than 20 ms
    // changes this list too.
    QCOMPARE(texts("ViewMenu"),
             QStringList({QStringLiteral("记住窗口位置和大小"), QStringLiteral("-"),
                          QStringLiteral("时间戳"), QStringLiteral("十六进制分包间隔：20 ms…"),
                          QStringLiteral("显示发送的数据"), QStringLiteral("编码")}));
    QCOMPARE(texts("CaptureMenu"),
             QStringList({QStringLiteral("开始捕获到文件"), QStringLiteral("停止捕获"),
                          QStringLiteral("-"), QStringLiteral("格式：原始字节"),
                          QStringLiteral("格式：与显示相同"), QStringLiteral("-"),
                          QStringLiteral("查找…")}));
    ShowActive(*window);
    // The find box does not exist until it is first asked for; this makes certain that the one
    // found below came from the key.
    QVERIFY(!window->findChild<QDialog*>(QStringLiteral("FindBox")));
    QTest::keyClick(&window->Memo1, Qt::Key_F, Qt::ControlModifier);
    auto* box = window->findChild<QDialog*>(QStringLiteral("FindBox"));
    // Checked without waiting: the shortcut must have made and shown the box by the time keyClick
    // returns.
    QVERIFY(box && box->isVisible());
  }

  void stayOnTopTwiceReturnsToNormal() {
    auto window = MakeWindow();
    ShowActive(*window);
    // Changing the flags of a window on screen hides it, and it has to be shown again. The saved
    // geometry shows whether it came back in the same place and size.
    const QRect before = window->geometry();
    const QImage normal = Pixels(ui::NormalWindowGlyph());
    const QImage pinned = Pixels(ui::PinnedWindowGlyph());
    // If the two pictures were the same, the icon checks below would prove nothing about the
    // state.
    QVERIFY(normal != pinned);
    QCOMPARE(Pixels(window->SpeedButton1.icon().pixmap(16, 16)), normal);

    QTest::mouseClick(&window->SpeedButton1, Qt::LeftButton);
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->geometry(), before);
    QCOMPARE(Pixels(window->SpeedButton1.icon().pixmap(16, 16)), pinned);
    // The state shows in the icon and the window flag alone; the button does not stay pressed.
    QVERIFY(!window->SpeedButton1.isDown());

    QTest::mouseClick(&window->SpeedButton1, Qt::LeftButton);
    // The second click must undo all of the first: the flag, the picture and nothing of the
    // geometry.
    QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->geometry(), before);
    QCOMPARE(Pixels(window->SpeedButton1.icon().pixmap(16, 16)), normal);
    QVERIFY(!window->SpeedButton1.isDown());
  }

  void exitButtonEndsTheProgram() {
    auto window = MakeWindow();
    ShowActive(*window);
    // The program's own loop runs; the exit button must end it (a guard ends it otherwise).
    QTimer::singleShot(0, window.get(),
                       [&] { QTest::mouseClick(&window->BitBtn1, Qt::LeftButton); });
    QTimer guard;
    guard.setSingleShot(true);
    // Ends the loop with 2, so that an exit button that does nothing shows up as a failed
    // comparison after 30 seconds and not as a test that hangs.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    guard.start(30000);
    // Blocks until the program's loop ends; 0 is the code of a normal quit.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window->isVisible());
  }

  void picturesHaveTheirSizes() {
    auto window = MakeWindow();
    // QPixmap::size() counts device pixels, so 32 by 32 is the figure at a density of 1.
    QCOMPARE(window->ImageOn.pixmap().size(), QSize(32, 32));
    QCOMPARE(window->ImageOff.pixmap().size(), QSize(32, 32));
    // The lamps have to differ, or the user could not tell an open port from a closed one.
    QVERIFY(Pixels(window->ImageOn.pixmap()) != Pixels(window->ImageOff.pixmap()));
    QCOMPARE(ui::ExitGlyph().size(), QSize(16, 16));
    QVERIFY(!window->BitBtn1.icon().isNull());
    // An icon with no picture in it lists no sizes, so this catches a program icon that came out
    // empty.
    QVERIFY(!ui::ProgramIcon().availableSizes().isEmpty());
  }
};

// Creates the application object and runs the private slots in the order of their declaration, a
// slot with a _data partner once for each row.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
