// The window as it looks before any code runs: every control's bounds, texts, colours and
// settings, the panels' alignment and the tab order.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "ui/frm_main.h"
#include "ui/pictures.h"

namespace ui {
namespace {

const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);
const QColor kInfoBk(0xFF, 0xFF, 0xE1);
const QColor kSpringGreen(0x00, 0xFF, 0x80);
// Also handed to MakeDisplay as the parent colour for displays on Panel2 and Panel3, so a change
// here recolours both panels and the displays on them together.
const QColor kOrange(0xFF, 0x80, 0x00);

// 宋体 where the machine has it, else a CJK face that shows the same texts at the same size.
QFont WindowFont() {
  QFont font;
  const QStringList installed = QFontDatabase::families();
  // The list is in order of preference: the first installed family wins and ends the search. With
  // none installed, the application's default family stays and only the size below applies.
  for (const char* family : {"宋体", "SimSun", "NSimSun", "Noto Sans CJK SC", "Noto Serif CJK SC",
                             "WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Droid Sans Fallback"}) {
    if (installed.contains(QString::fromUtf8(family))) {
      font.setFamily(QString::fromUtf8(family));
      break;
    }
  }
  // Set in pixels, not points, because every bound in this file is in pixels too: the
  // 12-pixel-high labels would cut off text that grew with the screen's dots per inch.
  font.setPixelSize(12);
  return font;
}

// Works on a copy of the control's palette, so its other colours survive. Without auto-fill a
// plain child widget would not paint the Window colour and its parent would show through.
void Fill(QWidget& control, const QColor& colour) {
  QPalette palette = control.palette();
  palette.setColor(QPalette::Window, colour);
  control.setPalette(palette);
  control.setAutoFillBackground(true);
}

// The bounds are in pixels relative to the control's parent, so they mean nothing for a widget
// that a layout arranges; such widgets get only a name.
void Place(QWidget& control, const char* name, int left, int top, int width, int height) {
  control.setObjectName(QString::fromLatin1(name));
  control.setGeometry(left, top, width, height);
}

// A raised panel, as the window's big areas are.
void MakePanel(QFrame& panel, const char* name, const QColor& colour) {
  panel.setObjectName(QString::fromLatin1(name));
  panel.setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel.setLineWidth(1);
  Fill(panel, colour);
}

// A small captioned panel with a lowered inner bevel, used as a heading.
void MakeCaptionPanel(QLabel& panel, const char* name, const QString& caption, int left, int top,
                      int width, int height) {
  Place(panel, name, left, top, width, height);
  panel.setText(caption);
  panel.setAlignment(Qt::AlignCenter);
  panel.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Fill(panel, kMoneyGreen);
}

// A read-only one-line display in its parent's colour that Tab passes by.
void MakeDisplay(QLineEdit& edit, const char* name, const QString& text, int left, int top,
                 int width, int height, const QColor& parentColour) {
  Place(edit, name, left, top, width, height);
  edit.setText(text);
  edit.setReadOnly(true);
  edit.setFocusPolicy(Qt::ClickFocus);
  QPalette palette = edit.palette();
  // An edit paints its field with Base, not Window, which is why Fill would not do here.
  palette.setColor(QPalette::Base, parentColour);
  edit.setPalette(palette);
}

void MakeMemo(QPlainTextEdit& memo, const char* name) {
  memo.setObjectName(QString::fromLatin1(name));
  memo.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo.setFocusPolicy(Qt::ClickFocus);
  QPalette palette = memo.palette();
  palette.setColor(QPalette::Base, kInfoBk);
  // The text colour is fixed along with the background: under a dark system theme the default
  // light text would be hard to read on this pale yellow.
  palette.setColor(QPalette::Text, Qt::black);
  memo.setPalette(palette);
}

// The boxes share one column, so only the top differs. NoInsert matters once a box is editable:
// Enter then does not add the typed text to its list.
void MakeListOnly(QComboBox& box, const char* name, const QStringList& items, int top) {
  Place(box, name, 53, top, 79, 20);
  box.addItems(items);
  box.setInsertPolicy(QComboBox::NoInsert);
}

}  // namespace

// Runs first in the constructor's body, after all members exist. FormCreate later relies on the
// lists filled here, and the closing steps need every control built and placed.
void TFrmMain::BuildControls() {
  setWindowTitle(QStringLiteral("Varnok版串口调试软件V1.3B  任意波特率   "));
  // Child widgets inherit this font, so it is set once here, before ResizeClientArea measures the
  // bars, whose height depends on it.
  setFont(WindowFont());
  BuildFrame();
  Fill(ClientArea, kMoneyGreen);

  // Alignment: Panel2 at the bottom keeps its height, Panel3 on the left keeps its width,
  // Panel1 and Memo1 take what is left.
  MakePanel(Panel1, "Panel1", kSpringGreen);
  MakePanel(Panel2, "Panel2", kOrange);
  MakePanel(Panel3, "Panel3", kOrange);
  WindowRows.setContentsMargins(0, 0, 0, 0);
  WindowRows.setSpacing(0);
  WindowRows.addWidget(&Panel1, 1);
  // Stretch 0 against Panel1's 1, with the fixed height below, sends all extra height to Panel1:
  // of the stored 531 pixels Panel2 takes 115 and Panel1 gets 416.
  WindowRows.addWidget(&Panel2, 0);
  Panel2.setFixedHeight(115);
  Panel1Columns.setContentsMargins(0, 0, 0, 0);  // inside the 1-pixel bevel
  Panel1Columns.setSpacing(0);
  Panel1Columns.addWidget(&Panel3, 0);
  Panel1Columns.addWidget(&Memo1, 1);
  Panel3.setFixedWidth(152);
  Memo1.setObjectName(QStringLiteral("Memo1"));  // read-only, wrapping, coloured by its own class

  // The port panel.
  Place(GroupBox1, "GroupBox1", 4, 0, 141, 161);
  Place(ImageOn, "ImageOn", 13, 127, 32, 32);
  ImageOn.setPixmap(PortOpenLamp());
  const struct {
    QLabel* label;
    const char* name;
    const char* text;
    int top;
  } labels[] = {{&Label3, "Label3", "端  口", 15},
                {&Label4, "Label4", "波特率", 37},
                {&Label5, "Label5", "校验位", 60},
                {&Label6, "Label6", "数据位", 83},
                {&Label7, "Label7", "停止位", 106}};
  for (const auto& label : labels) {
    Place(*label.label, label.name, 10, label.top, 36, 12);
    label.label->setText(QString::fromUtf8(label.text));
  }
  // Overlaps ImageOn, which spans 13 to 44 across while this one spans 10 to 41, so the two lamps
  // cannot both be seen whole. ShowPortLook settles their look below.
  Place(ImageOff, "ImageOff", 10, 124, 32, 32);
  ImageOff.setPixmap(PortClosedLamp());
  ImageOff.setAlignment(Qt::AlignCenter);
  Place(btnSwitch, "btnSwitch", 53, 128, 79, 25);
  // Left empty here; FormCreate fills it with the listed ports.
  MakeListOnly(ComboBox1, "ComboBox1", {}, 11);
  // FormCreate selects by position. Entry 0 is a prompt to enter a rate, not a rate itself, so
  // index 6 is 9600; inserting or moving an entry before it changes the startup rate.
  MakeListOnly(ComboBox2, "ComboBox2",
               {QStringLiteral("输入特定值"), "300", "600", "1200", "2400", "4800", "9600", "10416",
                "19200", "38400", "56000", "57600", "115200"},
               33);
  // Exactly the number of entries above, so the drop-down shows them all without scrolling; Qt's
  // default is 10.
  ComboBox2.setMaxVisibleItems(13);
  ComboBox2.installEventFilter(&ComboBox2KeyFilter);
  // FormCreate picks from this list and the next two by position (0 is None, 3 is 8 data bits, 0
  // is 1 stop bit) and sets Comm1 separately, so a reordering would make the boxes disagree with
  // the port.
  MakeListOnly(ComboBox3, "ComboBox3", {"None", "Odd", "Even", "Mark", "Space"}, 56);
  MakeListOnly(ComboBox4, "ComboBox4", {"5", "6", "7", "8"}, 79);
  MakeListOnly(ComboBox5, "ComboBox5", {"1", "1.5", "2"}, 102);
  connect(&btnSwitch, &QPushButton::clicked, this, &TFrmMain::btnSwitchClick);
  // The activated signal comes only from the user's choice, even of the entry already shown, and
  // not from setCurrentIndex. That is why FormCreate has to pass its initial choices to Comm1
  // itself.
  connect(&ComboBox1, &QComboBox::activated, this, &TFrmMain::ComboBox1Change);
  connect(&ComboBox2, &QComboBox::activated, this, &TFrmMain::ComboBox2Change);
  connect(&ComboBox3, &QComboBox::activated, this, &TFrmMain::ComboBox3Change);
  connect(&ComboBox4, &QComboBox::activated, this, &TFrmMain::ComboBox4Change);
  connect(&ComboBox5, &QComboBox::activated, this, &TFrmMain::ComboBox5Change);

  // The receive panel.
  MakeCaptionPanel(Panel5, "Panel5", QStringLiteral("接收区"), 96, 165, 49, 21);
  Place(Button6, "Button6", 8, 165, 81, 21);
  Button6.setText(QStringLiteral("清空接收区"));
  Place(cbRecHex, "cbRecHex", 8, 228, 97, 17);
  cbRecHex.setText(QStringLiteral("十六进制显示"));
  Place(cbAutoClean, "cbAutoClean", 8, 208, 73, 17);
  cbAutoClean.setText(QStringLiteral("自动清空"));
  // Set before ConnectReceivePanel is called, so a toggled connection made there does not see this
  // change.
  cbAutoClean.setChecked(true);
  Place(btnStopShow, "btnStopShow", 8, 186, 81, 21);
  btnStopShow.setText(QStringLiteral("停止显示"));
  Place(Button8, "Button8", 8, 247, 65, 21);
  Button8.setText(QStringLiteral("保存数据"));
  Place(Button9, "Button9", 75, 247, 70, 21);
  Button9.setText(QStringLiteral("更改路径"));
  MakeDisplay(edPath, "edPath", DefaultSaveFolder(), 8, 270, 139, 23, kOrange);
  ConnectReceivePanel();

  // The send panel and the status line.
  Place(Label1, "Label1", 8, 74, 72, 12);
  Label1.setText(QStringLiteral("自动发送周期"));
  Place(Label2, "Label2", 160, 74, 24, 12);
  Label2.setText(QStringLiteral("毫秒"));
  Place(SpeedButton1, "SpeedButton1", 5, 91, 22, 20);
  // The order fixes the indices: 0 is the normal glyph, shown at startup, and 1 the pinned one.
  ImageList1.Add(NormalWindowGlyph());
  ImageList1.Add(PinnedWindowGlyph());
  QPixmap glyph;
  if (ImageList1.GetBitmap(0, glyph)) SpeedButton1.setIcon(glyph);
  SpeedButton1.setIconSize(QSize(16, 16));
  SpeedButton1.setAutoRaise(true);
  // Clicking it leaves the keyboard focus where it was, for example in Memo2 while the user types.
  SpeedButton1.setFocusPolicy(Qt::NoFocus);
  SpeedButton1.setToolTip(QStringLiteral("固定窗体"));
  connect(&SpeedButton1, &QToolButton::clicked, this, &TFrmMain::SpeedButton1Click);
  Place(cbsendHex, "cbsendHex", 8, 52, 97, 17);
  cbsendHex.setText(QStringLiteral("十六进制发送"));
  Place(cbAutoSend, "cbAutoSend", 8, 30, 81, 17);
  cbAutoSend.setText(QStringLiteral("自动发送"));
  Place(SpinEdit1, "SpinEdit1", 82, 70, 73, 24);
  // The range must come before the value: a spin box starts with 0 to 99 and would cut 1000 down
  // to 99. The minimum of 1 keeps a zero period out.
  SpinEdit1.setRange(1, 100000000);
  SpinEdit1.setValue(1000);
  Place(Button1, "Button1", 8, 5, 65, 21);
  Button1.setText(QStringLiteral("清空重填"));
  MakeCaptionPanel(Panel4, "Panel4", QStringLiteral("发送区"), 96, 5, 49, 21);
  Place(btnSend, "btnSend", 85, 28, 60, 21);
  btnSend.setText(QStringLiteral("手动发送"));
  Place(Button3, "Button3", 187, 70, 81, 21);
  Button3.setText(QStringLiteral("选择发送文件"));
  Place(Button4, "Button4", 480, 70, 65, 21);
  Button4.setText(QStringLiteral("发送文件"));
  MakeDisplay(edSendFile, "edSendFile", QStringLiteral("还没有选择文件"), 272, 70, 204, 23,
              kOrange);
  MakeMemo(Memo2, "Memo2");
  Place(Memo2, "Memo2", 152, 5, 528, 60);
  // Tab therefore cannot leave this area, and MakeMemo's click focus keeps Tab from entering it,
  // so it has no place in SetTabOrder's chain.
  Memo2.setTabChangesFocus(false);  // Tab types a tab character
  MakeDisplay(edStatus, "edStatus", QStringLiteral(" STATUS:COM Port Closed"), 27, 91, 240, 23,
              kOrange);
  MakeDisplay(edRx, "edRx", QStringLiteral("Rx:0"), 272, 91, 100, 23, kOrange);
  MakeDisplay(edTx, "edTx", QStringLiteral("Tx:0"), 376, 91, 100, 23, kOrange);
  Place(Button5, "Button5", 480, 91, 65, 21);
  Button5.setText(QStringLiteral("计数清零"));
  Place(BitBtn1, "BitBtn1", 614, 89, 64, 23);
  BitBtn1.setText(QStringLiteral("退出"));
  BitBtn1.setIcon(ExitGlyph());
  BitBtn1.setIconSize(QSize(16, 16));
  connect(&BitBtn1, &QPushButton::clicked, this, &TFrmMain::BitBtn1Click);
  // The bounds above are for a panel 698 wide, the width Panel2Anchors was built with: Memo2 ends
  // at 152 + 528 = 680, 18 pixels from the right edge, and BitBtn1 at 614 + 64 = 678, 20 pixels
  // from it.
  Panel2Anchors.Anchor(Memo2, RightAnchors::Follow::Widen);
  Panel2Anchors.Anchor(BitBtn1, RightAnchors::Follow::MoveRight);

  // What the window holds besides controls.
  Timer1.setObjectName(QStringLiteral("Timer1"));
  // Matches SpinEdit1's initial 1000 milliseconds. The timer is only set up here, not started.
  Timer1.setInterval(1000);
  OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));

  // The port starts closed: its button, lamps and the controls it governs show that.
  ShowPortLook();
  SetTabOrder();

  // The client area is stored at 698 × 531; the window is that plus the bars, at the screen's
  // centre.
  ResizeClientArea(QSize(698, 531));
  // Comes after the resize because it centres the final size, bars included: 698 × 580 in a free
  // area of 1920 × 1040 lands at 611, 230. Without a screen the window keeps its position.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
  }
}

void TFrmMain::SetTabOrder() {
  QWidget* const chain[] = {
      &btnSwitch,   &ComboBox1,   &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox5, &Button6,
      &btnStopShow, &cbAutoClean, &cbRecHex,  &Button8,   &Button9,   &Button1,   &cbAutoSend,
      &cbsendHex,   &btnSend,     &SpinEdit1, &Button3,   &Button4,   &Button5,   &BitBtn1};
  // Each call puts one control right after its predecessor, so the pairs must be linked from front
  // to back. Without this, Tab would follow the order in which the controls were constructed.
  for (std::size_t i = 1; i < std::size(chain); ++i)
    setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace ui
