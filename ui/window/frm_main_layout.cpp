// The window as it looks before any code runs: every control's bounds, texts, colours and
// settings, the panels' alignment and the tab order.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "ui/kit/words.h"
#include "ui/window/frm_main.h"
#include "ui/window/pictures.h"

namespace ui {
namespace {

const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);
const QColor kInfoBk(0xFF, 0xFF, 0xE1);
const QColor kSpringGreen(0x00, 0xFF, 0x80);
const QColor kOrange(0xFF, 0x80, 0x00);

// 宋体 where the machine has it, else a CJK face that shows the same texts at the same size.
QFont WindowFont() {
  QFont font;
  const QStringList installed = QFontDatabase::families();
  for (const char* family : {"宋体", "SimSun", "NSimSun", "Noto Sans CJK SC", "Noto Serif CJK SC",
                             "WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Droid Sans Fallback"}) {
    if (installed.contains(QString::fromUtf8(family))) {
      font.setFamily(QString::fromUtf8(family));
      break;
    }
  }
  font.setPixelSize(12);
  return font;
}

void Fill(QWidget& control, const QColor& colour) {
  QPalette palette = control.palette();
  palette.setColor(QPalette::Window, colour);
  control.setPalette(palette);
  control.setAutoFillBackground(true);
}

// A raised panel, as the window's big areas are.
void MakePanel(QFrame& panel, const char* name, const QColor& colour) {
  panel.setObjectName(QString::fromLatin1(name));
  panel.setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel.setLineWidth(1);
  Fill(panel, colour);
}

// A small captioned panel with a lowered inner bevel, used as a heading.
void MakeCaptionPanel(QLabel& panel) {
  panel.setAlignment(Qt::AlignCenter);
  panel.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Fill(panel, kMoneyGreen);
}

// A read-only one-line display in its parent's colour that Tab passes by.
void MakeDisplay(QLineEdit& edit, const QColor& parentColour) {
  edit.setReadOnly(true);
  edit.setFocusPolicy(Qt::ClickFocus);
  QPalette palette = edit.palette();
  palette.setColor(QPalette::Base, parentColour);
  edit.setPalette(palette);
}

void MakeMemo(QPlainTextEdit& memo) {
  memo.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo.setFocusPolicy(Qt::ClickFocus);
  QPalette palette = memo.palette();
  palette.setColor(QPalette::Base, kInfoBk);
  palette.setColor(QPalette::Text, Qt::black);
  memo.setPalette(palette);
}

}  // namespace

void TFrmMain::BuildControls() {
  setWindowTitle(Words::tr("Varnok版串口调试软件V1.3B  任意波特率   "));
  setFont(WindowFont());
  Fill(ClientArea, kMoneyGreen);

  // Alignment: Panel2 at the bottom keeps its height, Panel3 on the left keeps its width,
  // Panel1 and Memo1 take what is left.
  MakePanel(Panel1, "Panel1", kSpringGreen);
  MakePanel(Panel2, "Panel2", kOrange);
  MakePanel(Panel3, "Panel3", kOrange);
  Layout.WindowRows.setContentsMargins(0, 0, 0, 0);
  Layout.WindowRows.setSpacing(0);
  Layout.WindowRows.addWidget(&Panel1, 1);
  Layout.WindowRows.addWidget(&Panel2, 0);
  Panel2.setFixedHeight(115);
  Layout.Panel1Columns.setContentsMargins(0, 0, 0, 0);  // inside the 1-pixel bevel
  Layout.Panel1Columns.setSpacing(0);
  Layout.Panel1Columns.addWidget(&Panel3, 0);
  Layout.Panel1Columns.addWidget(&Memo1, 1);
  Panel3.setFixedWidth(152);
  Memo1.setObjectName(QStringLiteral("Memo1"));  // read-only, wrapping, coloured by its own class

  // Every other control at its stored bounds, with its stored caption (none: set below).
  const struct {
    QWidget& control;
    const char* name;
    int left, top, width, height;
    const char* caption;
  } stored[] = {
      // The port panel.
      {GroupBox1, "GroupBox1", 4, 0, 141, 161, nullptr},
      {ImageOn, "ImageOn", 13, 127, 32, 32, nullptr},
      {Label3, "Label3", 10, 15, 36, 12, QT_TRANSLATE_NOOP("Words", "端  口")},
      {Label4, "Label4", 10, 37, 36, 12, QT_TRANSLATE_NOOP("Words", "波特率")},
      {Label5, "Label5", 10, 60, 36, 12, QT_TRANSLATE_NOOP("Words", "校验位")},
      {Label6, "Label6", 10, 83, 36, 12, QT_TRANSLATE_NOOP("Words", "数据位")},
      {Label7, "Label7", 10, 106, 36, 12, QT_TRANSLATE_NOOP("Words", "停止位")},
      {ImageOff, "ImageOff", 10, 124, 32, 32, nullptr},
      {btnSwitch, "btnSwitch", 53, 128, 79, 25, nullptr},
      {ComboBox1, "ComboBox1", 53, 11, 79, 20, nullptr},
      {ComboBox2, "ComboBox2", 53, 33, 79, 20, nullptr},
      {ComboBox3, "ComboBox3", 53, 56, 79, 20, nullptr},
      {ComboBox4, "ComboBox4", 53, 79, 79, 20, nullptr},
      {ComboBox5, "ComboBox5", 53, 102, 79, 20, nullptr},
      // The receive panel.
      {Panel5, "Panel5", 96, 165, 49, 21, QT_TRANSLATE_NOOP("Words", "接收区")},
      {Button6, "Button6", 8, 165, 81, 21, QT_TRANSLATE_NOOP("Words", "清空接收区")},
      {cbRecHex, "cbRecHex", 8, 228, 97, 17, QT_TRANSLATE_NOOP("Words", "十六进制显示")},
      {cbAutoClean, "cbAutoClean", 8, 208, 73, 17, QT_TRANSLATE_NOOP("Words", "自动清空")},
      {btnStopShow, "btnStopShow", 8, 186, 81, 21, QT_TRANSLATE_NOOP("Words", "停止显示")},
      {Button8, "Button8", 8, 247, 65, 21, QT_TRANSLATE_NOOP("Words", "保存数据")},
      {Button9, "Button9", 75, 247, 70, 21, QT_TRANSLATE_NOOP("Words", "更改路径")},
      {edPath, "edPath", 8, 270, 139, 23, nullptr},
      // The send panel and the status line.
      {Label1, "Label1", 8, 74, 72, 12, QT_TRANSLATE_NOOP("Words", "自动发送周期")},
      {Label2, "Label2", 160, 74, 24, 12, QT_TRANSLATE_NOOP("Words", "毫秒")},
      {SpeedButton1, "SpeedButton1", 5, 91, 22, 20, nullptr},
      {cbsendHex, "cbsendHex", 8, 52, 97, 17, QT_TRANSLATE_NOOP("Words", "十六进制发送")},
      {cbAutoSend, "cbAutoSend", 8, 30, 81, 17, QT_TRANSLATE_NOOP("Words", "自动发送")},
      {SpinEdit1, "SpinEdit1", 82, 70, 73, 24, nullptr},
      {Button1, "Button1", 8, 5, 65, 21, QT_TRANSLATE_NOOP("Words", "清空重填")},
      {Panel4, "Panel4", 96, 5, 49, 21, QT_TRANSLATE_NOOP("Words", "发送区")},
      {btnSend, "btnSend", 85, 28, 60, 21, QT_TRANSLATE_NOOP("Words", "手动发送")},
      {Button3, "Button3", 187, 70, 81, 21, QT_TRANSLATE_NOOP("Words", "选择发送文件")},
      {Button4, "Button4", 480, 70, 65, 21, QT_TRANSLATE_NOOP("Words", "发送文件")},
      {edSendFile, "edSendFile", 272, 70, 204, 23, QT_TRANSLATE_NOOP("Words", "还没有选择文件")},
      {Memo2, "Memo2", 152, 5, 528, 60, nullptr},
      {edStatus, "edStatus", 27, 91, 240, 23, " STATUS:COM Port Closed"},
      {edRx, "edRx", 272, 91, 100, 23, "Rx:0"},
      {edTx, "edTx", 376, 91, 100, 23, "Tx:0"},
      {Button5, "Button5", 480, 91, 65, 21, QT_TRANSLATE_NOOP("Words", "计数清零")},
      {BitBtn1, "BitBtn1", 614, 89, 64, 23, QT_TRANSLATE_NOOP("Words", "退出")},
  };
  for (const auto& control : stored) {
    control.control.setObjectName(QString::fromLatin1(control.name));
    control.control.setGeometry(control.left, control.top, control.width, control.height);
    if (!control.caption) continue;
    const QString caption = Words::tr(control.caption);
    if (auto* label = qobject_cast<QLabel*>(&control.control)) {
      label->setText(caption);
      // A translated caption: the stored heights fit the Chinese line, but a Latin line in the
      // same face sits low in its tall line box and would lose its descenders (the "y" of
      // "Parity"); at the box's foot it keeps them, and its capitals still clear the top.
      if (caption != QString::fromUtf8(control.caption) && label->frameShape() == QFrame::NoFrame)
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&control.control)) button->setText(caption);
    if (auto* edit = qobject_cast<QLineEdit*>(&control.control)) edit->setText(caption);
  }

  // How the controls look and behave, beyond their bounds and captions.
  const qreal density = ScreenPixelRatio();
  ImageOn.setPixmap(PortOpenLamp(density));
  ImageOff.setPixmap(PortClosedLamp(density));
  ImageOff.setAlignment(Qt::AlignCenter);
  ComboBox2.addItems({Words::tr("输入特定值"), "300", "600", "1200", "2400", "4800", "9600",
                      "10416", "19200", "38400", "56000", "57600", "115200"});
  ComboBox2.setMaxVisibleItems(13);
  ComboBox2.installEventFilter(&ComboBox2KeyFilter);
  ComboBox3.addItems({"None", "Odd", "Even", "Mark", "Space"});
  ComboBox4.addItems({"5", "6", "7", "8"});
  ComboBox5.addItems({"1", "1.5", "2"});
  for (QComboBox* box : {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox5})
    box->setInsertPolicy(QComboBox::NoInsert);
  for (QLabel* caption : {&Panel5, &Panel4})
    MakeCaptionPanel(*caption);
  cbAutoClean.setChecked(true);
  edPath.setText(DefaultSaveFolder());
  for (QLineEdit* display : {&edPath, &edSendFile, &edStatus, &edRx, &edTx})
    MakeDisplay(*display, kOrange);
  ImageList1.Add(NormalWindowGlyph(density));
  ImageList1.Add(PinnedWindowGlyph(density));
  QPixmap glyph;
  if (ImageList1.GetBitmap(0, glyph)) SpeedButton1.setIcon(glyph);
  SpeedButton1.setIconSize(QSize(16, 16));
  SpeedButton1.setAutoRaise(true);
  SpeedButton1.setFocusPolicy(Qt::NoFocus);
  SpeedButton1.setToolTip(Words::tr("固定窗体"));
  SpinEdit1.setRange(1, 100000000);
  SpinEdit1.setValue(1000);
  MakeMemo(Memo2);
  Memo2.setTabChangesFocus(false);  // Tab types a tab character
  BitBtn1.setIcon(ExitGlyph());
  BitBtn1.setIconSize(QSize(16, 16));
  Layout.Panel2Anchors.Anchor(Memo2, RightAnchors::Follow::Widen);
  Layout.Panel2Anchors.Anchor(BitBtn1, RightAnchors::Follow::MoveRight);

  // What the window holds besides controls.
  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setInterval(1000);
  OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));

  // The port starts closed: its button, lamps and the controls it governs show that.
  ShowPortLook();
  SetTabOrder();
}

void TFrmMain::PlaceWindow() {
  // The client area is stored at 698 × 531; the window is that plus the bars, at the screen's
  // centre.
  ResizeClientArea(QSize(698, 531));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
  }
}

void TFrmMain::ConnectPortPanel() {
  connect(&btnSwitch, &QPushButton::clicked, this, &TFrmMain::btnSwitchClick);
  connect(&ComboBox1, &QComboBox::activated, this, &TFrmMain::ComboBox1Change);
  connect(&ComboBox2, &QComboBox::activated, this, &TFrmMain::ComboBox2Change);
  connect(&ComboBox3, &QComboBox::activated, this, &TFrmMain::ComboBox3Change);
  connect(&ComboBox4, &QComboBox::activated, this, &TFrmMain::ComboBox4Change);
  connect(&ComboBox5, &QComboBox::activated, this, &TFrmMain::ComboBox5Change);
  // The live port list and reconnecting.
  connect(&LivePortList, &LivePorts::ChoiceMoved, this, [this] {
    if (PortState == TPortState::Closed) ComboBox1Change();
  });
  connect(&LivePortList, &LivePorts::ListRead, &Reconnect, &PortReconnect::ListChanged);
  connect(&Reconnect, &PortReconnect::WaitStarted, this, [this] {
    SetPortState(TPortState::Waiting);
    // A file the loss cut short is told as such, and not resumed on the next open.
    FileSending.Stop();
  });
  // The network ports: listed after the local ones, connected before Comm1 opens them.
  connect(&NetworkPortsFeature, &NetworkPorts::EntriesChanged, this, [this] {
    LivePortList.SetAddedPorts(NetworkPortsFeature.Entries());
    LivePortList.Refresh();
  });
  connect(&NetworkPortsFeature, &NetworkPorts::Added, this, [this](const QString& Address) {
    if (PortState != TPortState::Closed) return;
    LivePortList.Choose(Address);
    ComboBox1Change();
  });
  connect(&Connecting, &ConnectAhead::Connected, this, [this] {
    if (PortState == TPortState::Closed) {
      OpenNow();
    } else if (PortState == TPortState::Waiting && !OpenAgain()) {
      Reconnect.TryFailed();
    }
  });
  connect(&Connecting, &ConnectAhead::Cancelled, this,
          [this] { SetPortState(TPortState::Closed, Words::tr("连接已取消")); });
  connect(&SpeedButton1, &QToolButton::clicked, this, &TFrmMain::SpeedButton1Click);
  connect(&BitBtn1, &QPushButton::clicked, this, &TFrmMain::BitBtn1Click);
}

void TFrmMain::SetTabOrder() {
  QWidget* const chain[] = {
      &btnSwitch,   &ComboBox1,   &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox5, &Button6,
      &btnStopShow, &cbAutoClean, &cbRecHex,  &Button8,   &Button9,   &Button1,   &cbAutoSend,
      &cbsendHex,   &btnSend,     &SpinEdit1, &Button3,   &Button4,   &Button5,   &BitBtn1};
  for (std::size_t i = 1; i < std::size(chain); ++i)
    setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace ui
