// TFrmMain: the terminal's one window. It holds every control, the serial component Comm1 and
// the window's own state, and turns the user's choices into Comm1's settings and operations.
// The stored window is its client area, one plain widget in the middle; what the program adds
// goes around it, into the menu bar above and the status strip below (frm_main_frame.cpp).
//
// Threads: everything here runs on the main thread, the one that runs Qt's event loop. Comm1's
// workers never touch the window: their notifications wait in Comm1's notification window until
// the main thread delivers them (Comm1Notifier, notice_delivery.h), so every event
// handler below runs on the main thread too and no field needs a lock.
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/port_identity.h"
#include "platform/port_listing.h"
#include "serial/comm.h"
#include "ui/automation/answer_rules.h"
#include "ui/automation/sequences.h"
#include "ui/automation/script_runner.h"
#include "ui/kit/files/folder_picker.h"
#include "ui/kit/input/key_down_filter.h"
#include "ui/kit/input/key_press_filter.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/kit/traffic.h"
#include "ui/line/line_signals.h"
#include "ui/port/connect_ahead.h"
#include "ui/plot/plot.h"
#include "ui/log/port_log.h"
#include "ui/port/live_ports.h"
#include "ui/port/network_ports.h"
#include "ui/port/port_combo_box.h"
#include "ui/port/port_reconnect.h"
#include "ui/port/raw_tcp_note.h"
#include "ui/receive/capture/capture.h"
#include "ui/receive/data_below_notice.h"
#include "ui/receive/find/find_in_received.h"
#include "ui/receive/receive_area/receive_log_view.h"
#include "ui/receive/receive_display.h"
#include "ui/receive/stamp_text.h"
#include "ui/receive/view_options.h"
#include "ui/send/file_progress.h"
#include "ui/send/file_sender.h"
#include "ui/send/quick_send_menu.h"
#include "ui/send/send_options.h"
#include "ui/send/skipped_ticks.h"
#include "ui/window/command_line.h"
#include "ui/terminal/terminal_mode.h"
#include "ui/window/image_list.h"
#include "ui/window/language.h"
#include "ui/window/language_menu.h"
#include "ui/window/rx_redraw.h"
#include "ui/window/stored_layout.h"
#include "ui/window/window_menus.h"
#include "ui/window/window_options.h"
#include "ui/window/status_strip_fit.h"

namespace ui {

// The command code of the About item (the system menu's item on Windows).
inline constexpr quint32 IDM_ABOUT = 0xF200;

// Whether the window holds the port open, or holds its settings while the device that went away
// comes back (port_reconnect.h). The open/close button's caption, the lamps, which controls
// can be used, Timer1 and the status line all follow from it (port_panel.cpp).
enum class TPortState { Closed, Open, Waiting };

// Where the window meets the machine; tests put a pseudo-terminal or a fake port tree here.
struct TFrmMainPlatform {
  serial::TCommPlatform Comm;                                      // how Comm1 opens ports
  std::string PortListSource = platform::DefaultPortListSource();  // where the port box looks
  // What a listed port is (the box shows it; reconnecting finds a device under a new name by it).
  std::function<platform::PortIdentity(const std::string& Source, const std::string& Name)>
      PortDescriber = platform::DescribePort;
  QString SettingsFile = SettingsStore::DefaultFile();  // where the added options are kept
  Language WindowLanguage = Language::Chinese;  // what the installed translator makes it speak
  // Where saving and capturing meet the machine: the time that names their files, the save
  // folder's picker and the capture's file.
  std::function<QDateTime()> SaveClock = [] { return QDateTime::currentDateTime(); };
  FolderDialog FolderPicker = SystemFolderDialog;
  CaptureFileOpener OpenCaptureFile = OpenStampedCaptureFile;
  std::function<bool(const QString& Folder)> ShowLogFolder = ShowInFileManager;  // 打开日志文件夹
  // The file dialog behind Button3: the chosen file's full name, or nothing when the user
  // cancels. Empty: the window's OpenDialog1.
  std::function<std::optional<QString>()> ExecuteOpenDialog1;
  PlotFileDialog PlotSaveDialog = SystemPlotFileDialog;  // where the plot's exports go
};

class TFrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmMain(TFrmMainPlatform Platform = {}, QWidget* parent = nullptr);
  ~TFrmMain() override;

 protected:
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
  void closeEvent(QCloseEvent* event) override;  // frm_main.cpp

 public:
  // The stored window: the main window's central widget, holding Panel1 and Panel2.
  QWidget ClientArea;
  // The controls, in their declared order; each parent comes before its children, so that
  // members are destroyed children first. Each control's objectName is its member name.
  QFrame Panel1;
  QFrame Panel2;
  QFrame Panel3;
  TReceiveLogView Memo1;
  QCheckBox cbsendHex;
  QCheckBox cbAutoSend;
  QLabel Label1;
  QSpinBox SpinEdit1;
  QLabel Label2;
  QPushButton Button1;
  QLabel Panel4;
  QPushButton btnSend;
  QPushButton Button3;
  QPushButton Button4;
  QLineEdit edSendFile;
  QToolButton SpeedButton1;
  QPlainTextEdit Memo2;
  QLineEdit edStatus;
  QLineEdit edRx;
  QLineEdit edTx;
  QPushButton Button5;
  TImageList ImageList1;
  QPushButton BitBtn1;
  QGroupBox GroupBox1;
  QLabel Label3;
  QLabel Label4;
  QLabel Label5;
  QLabel Label6;
  QLabel Label7;
  QPushButton btnSwitch;
  QLabel Panel5;
  QPushButton Button6;
  QCheckBox cbRecHex;
  QCheckBox cbAutoClean;
  QPushButton btnStopShow;
  QPushButton Button8;
  QPushButton Button9;
  QLineEdit edPath;
  QTimer Timer1;
  QFileDialog OpenDialog1;
  QComboBox ComboBox1;
  QComboBox ComboBox2;
  QComboBox ComboBox3;
  QComboBox ComboBox4;
  QComboBox ComboBox5;
  std::unique_ptr<serial::TComm> Comm1;
  QLabel ImageOff;
  QLabel ImageOn;

  // Startup (frm_main.cpp).
  void FormCreate();
  // What the command line chose, taken once the window shows (start_settings.cpp).
  void UseStartSettings(const StartSettings& Start);
  // Window commands: the About item (about.cpp), stay on top (stay_on_top.cpp), exit.
  void HandleSysCommand(quint32 CmdType);
  void SpeedButton1Click();
  void BitBtn1Click();

  // Port panel and status line (port_panel.cpp).
  void btnSwitchClick();
  void ComboBox1Change();
  void ComboBox2Change();
  void ComboBox2KeyPress(QChar& Key);
  void ComboBox3Change();
  void ComboBox4Change();
  void ComboBox5Change();

  // Send panel (send_panel.cpp).
  void btnSendClick();
  void Memo2KeyDown(quint16& Key, TShiftState Shift);
  void Button1Click();
  void cbAutoSendClick();
  void SpinEdit1Change();
  void Timer1Timer();
  void Button3Click();
  void Button4Click();
  // Hands the bytes to Comm1 and counts them when it takes them.
  void SendText(std::string_view Text);
  // Sends a text file with its line ends made CR LF; a file that cannot be opened is reported.
  // Public, as the handlers are, so that tests reach a file that goes between Button4's look
  // and the open.
  void SendFile(const QString& FileName);

  // The way of the line's traffic: every received chunk, and every send the port took, to each
  // consumer in turn; the receive area's feed comes first. A feature registers itself here.
  ReceiveDisplay Display{Memo1, ShowReceived};
  ReceivedConsumers Received;
  SentConsumers Sent;
  // The capture to a file: the 记录 menu's first items, made once the menus are. Declared after
  // the list and the display it joins, so that it leaves them before they go.
  std::optional<Capture> Capturing;
  // The log: after the capture's items in the 记录 menu, and after the lists it joins.
  std::optional<PortLog> Logging;

  // Comm1's events. A chunk of one byte shown as text with nothing else to do, the chunk of a
  // flood, is handled here, inline, without the call and the register saves of the whole handler
  // (receive_panel.cpp), which takes every other chunk and does the same for this one.
  void Comm1ReceiveData(const char* Buffer, serial::Word BufferLength) {
    if (BufferLength == 1 && Buffer[0] != '\0' && ShowReceived && Display.PlainText() &&
        Received.Size() == 1 && !Display.AutoCleanDue()) {
      Memo1.AppendBytes(QByteArrayView(Buffer, 1));
      Memo1.MoveCaretToEnd();
      CountReceived(1);
      return;
    }
    ReceiveChunk(Buffer, BufferLength);
  }

  // Receive panel (receive_panel.cpp), the counters' reset (counters.cpp) and saving
  // (save_received.cpp).
  void btnStopShowClick();
  void Button6Click();
  void Button5Click();
  void Button8Click();
  void Button9Click();
  // A worker of the open numbered Open met a failure (Reason, when known) and ended.
  void Comm1RequestHangup(quint64 Open, const std::optional<platform::Outcome>& Reason);

  // Every message box of the window goes through here: modal, one OK button; the result is
  // the button that closed it.
  int MessageBox(const QString& Text, const QString& Caption, QMessageBox::Icon Icon);

 private:
  // The stored controls at their bounds, the window at its size, the port panel's and the
  // window buttons' handlers (frm_main_layout.cpp).
  void BuildControls();
  void SetTabOrder();
  void PlaceWindow();
  void ConnectPortPanel();
  // The frame around the client area (frm_main_frame.cpp). The menus are made with the
  // window's members, before the features that fill them.
  void BuildFrame();
  void ResizeClientArea(QSize Size);
  // The window as the system knows it (an HWND on Windows), for the platform layer's calls;
  // 0 on Qt's offscreen and minimal platforms, where the window's id names nothing real.
  std::uintptr_t SystemWindow();
  void LoadCommSettings();  // frm_main.cpp: Comm1's stored properties
  void WatchNotifications();
  void AddAboutItem();        // about.cpp
  QString AboutText() const;  // about.cpp

  // The port's state and everything that shows it (port_panel.cpp). Note says, in the status
  // line, why the port closed when the user did not close it.
  void SetPortState(TPortState State, QString Note = {});
  void ShowPortState();  // the look, Timer1 and the status line
  void ShowPortLook();   // the button's caption, the lamps and which controls can be used
  void OpenChosenPort();
  void OpenNow();  // Comm1's open of the chosen port, told as it went
  // Reconnecting's open of the device that came back, under Port; true when it opened, nothing
  // while a network port connects (OpenAgain follows).
  std::optional<bool> ReopenPort(const QString& Port);
  bool OpenAgain();
  // What follows every open that succeeded, the user's and reconnecting's.
  void PortOpened();
  void UpdateStatus();
  // The counters (counters.cpp).
  void ConnectCounters();
  // Counters are signed 32-bit numbers that wrap past the top rather than overflow.
  static qint32 Added(qint32 count, quint32 more) {
    return static_cast<qint32>(static_cast<quint32>(count) + more);
  }
  // Inline: called for every received chunk.
  void CountReceived(quint32 Bytes) {
    RxCount = Added(RxCount, Bytes);
    // Setting an edit's text lays it out; with a chunk per byte that would cost more than all
    // the rest, so the display follows a few times a second.
    RxRedrawing.Counted();
  }
  void CountSent(std::size_t Bytes);
  void UpdateRxCount();
  void UpdateTxCount();
  void ConnectReceivePanel();
  void ReceiveChunk(const char* Buffer, serial::Word BufferLength);  // see Comm1ReceiveData
  void ReadReceiveSwitches();
  void ConnectSendPanel();
  bool SendCounted(std::string_view Text);
  // Which parts of the status strip give way, and in what order, when it is short
  // (frm_main_frame.cpp).
  void ShareStatusStrip();
  // A file that was not sent whole: unreadable (Reason), or the port closed under it.
  void ReportFileCutShort(const QString& FileName, const QString& Reason, qint64 Handed,
                          qint64 Total);
  void ShowErrorBox(QString Text);  // frm_main.cpp
  void SetTimer1Enabled(bool Enabled);
  void MakeBaudRateEditable();
  bool CheckBaudRate();
  void ReportFailedOpen(const QString& Reason);
  QString OpenAdvice() const;  // what the user can do about a failed open, where we know
  // After the line settings reached an open port: a part the device refused is told in a box,
  // and the status line shows what the device runs at instead of the boxes' texts.
  void CheckLineSettingsTaken();
  QString RefusedSettingText(serial::TLineSetting Setting) const;
  void SetStaysOnTop(bool On);

  // The window's state.
  TPortState PortState = TPortState::Closed;
  quint64 OpenNumber = 0;  // counts the opens, so that a late notice finds its own
  QString PortNote;        // see SetPortState
  // The device's own settings, read back after it refused part of the chosen ones; empty while
  // the device runs at what the boxes show.
  std::optional<platform::LineState> LineInEffect;
  bool StayOnTop = false;
  bool ShowReceived = false;
  // How received chunks are shown, as the receive panel's boxes and the timestamps option say:
  // asking the widgets costs calls into Qt for every byte of a flood, so their toggled signals
  // keep these (ReadReceiveSwitches).
  qint32 RxCount = 0;
  qint32 TxCount = 0;

  std::function<QDateTime()> SaveClock;  // see TFrmMainPlatform
  FolderDialog FolderPicker;
  RxRedraw RxRedrawing{Memo1, [this] { UpdateRxCount(); }};  // when "Rx:" shows a new count
  KeyPressFilter ComboBox2KeyFilter;
  QAction AboutAction;
  SettingsStore Settings;
  WindowMenus Menus;  // made before the features that fill them
  LanguageMenu LanguageFeature;  // the 帮助 menu's first item
  // The port box's live list, and reconnecting after an unplug (the 端口 menu's item); after
  // the box, the settings and the menus they are given.
  LivePorts LivePortList;
  PortReconnect Reconnect;
  // The network ports the user keeps (the 端口 menu's first items; listed in the box after the
  // local ports), the connect made before Comm1 opens one (Comm1's opener takes it), and the
  // word on a raw TCP port's open.
  NetworkPorts NetworkPortsFeature;
  ConnectAhead Connecting;
  RawTcpNote RawTcpNotes{*statusBar()};
  WindowOptions WindowFeature;  // the 显示 menu's first item
  std::function<std::optional<QString>()> ExecuteOpenDialog1;  // Button3's: see TFrmMainPlatform
  // The 发送 menu's features, in its order, and the skipped auto-send ticks in the status strip.
  SendOptions SendOptionsFeature;

 public:
  QuickSendMenu QuickSendsFeature;  // tests open its dialog

 private:
  FileProgress FileProgressFeature;
  SkippedTicks SkippedTicksFeature;

 public:
  // The 线路 menu and the line's signals in the status strip: after Settings and Menus, which it
  // is given.
  LineSignals LineFeature;

 private:
  DataBelowNotice DataBelow{Memo1, *statusBar()};  // while the user holds the area

 public:
  ViewOptions ViewFeature;  // the 显示 menu's options after the window's own
  // Made after the 记录 menu's capture items: its item ends that menu.
  std::optional<FindInReceived> FindFeature;
  // The 自动 menu's answer rules and sequences: made once the receive area's feed is among the
  // consumers, so that a rule finds the matching line already in the area.
  std::optional<AnswerRules> RulesFeature;
  std::optional<Sequences> SequencesFeature;
  // The plot (the 显示 menu's last item and its window); after Settings and the consumer list.
  std::optional<Plot> Plotting;
  // Terminal mode (the 显示 menu's last items): a screen over Memo1, keys to the port.
  TerminalMode TerminalFeature;
  // Lua scripts (the 自动 menu's items), made once the capture is, which a script may start.
  std::optional<ScriptRunner> ScriptFeature;

 private:
  std::unique_ptr<QObject> Comm1Notifier;  // after Comm1: goes before it (notice_delivery.h)
  // Declared after the panels it arranges, so that it goes first and detaches itself.
  StoredLayout Layout{ClientArea, Panel1, Panel2};
  KeyDownFilter Memo2KeyFilter;
  FileSender FileSending;  // after Comm1: stops handing pieces before the port goes
  // How the status strip is shared when it is short; after the parts it fits, so it goes first.
  StatusStripFit StripFitting;
};

}  // namespace ui
