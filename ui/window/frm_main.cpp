// The window's life: building it, Comm1's stored settings, startup, the exit button, closing,
// the way Comm1's notifications reach the main thread, and the window's message and error boxes.
// Threads: see frm_main.h.
#include "ui/window/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>

#include "ui/kit/conversions/integer_text.h"
#include "ui/kit/words.h"
#include "ui/port/serial_ports.h"
#include "ui/window/notice_delivery.h"

namespace ui {
namespace {

// The program's title as the error box shows it: the executable's name up to its first dot,
// lower case after its first letter. The file's own name, not the application name that
// --version prints, so that the box follows the program when it is renamed.
QString ApplicationTitle() {
  QString title = QFileInfo(QCoreApplication::applicationFilePath()).fileName().section(u'.', 0, 0);
  if (title.size() > 1) title = title.left(1) + title.mid(1).toLower();
  return title;
}

}  // namespace

TFrmMain::TFrmMain(TFrmMainPlatform Platform, QWidget* parent)
    : QMainWindow(parent),
      ClientArea(this),
      Panel1(&ClientArea),
      Panel2(&ClientArea),
      Panel3(&Panel1),
      Memo1(&Panel1),
      cbsendHex(&Panel2),
      cbAutoSend(&Panel2),
      Label1(&Panel2),
      SpinEdit1(&Panel2),
      Label2(&Panel2),
      Button1(&Panel2),
      Panel4(&Panel2),
      btnSend(&Panel2),
      Button3(&Panel2),
      Button4(&Panel2),
      edSendFile(&Panel2),
      SpeedButton1(&Panel2),
      Memo2(&Panel2),
      edStatus(&Panel2),
      edRx(&Panel2),
      edTx(&Panel2),
      Button5(&Panel2),
      BitBtn1(&Panel2),
      GroupBox1(&Panel3),
      Label3(&GroupBox1),
      Label4(&GroupBox1),
      Label5(&GroupBox1),
      Label6(&GroupBox1),
      Label7(&GroupBox1),
      btnSwitch(&GroupBox1),
      Panel5(&Panel3),
      Button6(&Panel3),
      cbRecHex(&Panel3),
      cbAutoClean(&Panel3),
      btnStopShow(&Panel3),
      Button8(&Panel3),
      Button9(&Panel3),
      edPath(&Panel3),
      Timer1(this),
      OpenDialog1(this),
      ComboBox1(&GroupBox1),
      ComboBox2(&GroupBox1),
      ComboBox3(&GroupBox1),
      ComboBox4(&GroupBox1),
      ComboBox5(&GroupBox1),
      // Copied, not moved: Connecting opens network ports with the same opener.
      Comm1(std::make_unique<serial::TComm>(ConnectAhead::Routed(Platform.Comm, Connecting))),
      ImageOff(&GroupBox1),
      ImageOn(&GroupBox1),
      SaveClock(std::move(Platform.SaveClock)),
      FolderPicker(std::move(Platform.FolderPicker)),
      ComboBox2KeyFilter([this](QChar& Key) { ComboBox2KeyPress(Key); }, this),
      AboutAction(this),
      Settings(Platform.SettingsFile),
      Menus(*menuBar()),
      LanguageFeature(
          *Menus.Help, Settings, Platform.WindowLanguage,
          [this](const QString& Text) {
            MessageBox(Text, LanguageMenu::Title(), QMessageBox::Information);
          },
          this),
      LivePortList(ComboBox1, std::move(Platform.PortListSource), std::move(Platform.PortDescriber),
                   this),
      Reconnect(
          *Menus.Port, Settings, LivePortList,
          [this](const QString& Port) { return ReopenPort(Port); }, this),
      NetworkPortsFeature(
          *Menus.Port, Settings, *this,
          [this] { return PortState == TPortState::Closed ? QString() : ComboBox1.currentText(); },
          this),
      Connecting(Platform.Comm.OpenDevice, *this, this),
      WindowFeature(*this, Settings, *Menus.View,
                    [this](const QString& Text) {
                      MessageBox(Text, Words::tr("警告"), QMessageBox::Warning);
                    }),
      ExecuteOpenDialog1(std::move(Platform.ExecuteOpenDialog1)),
      SendOptionsFeature(*Menus.Send, Settings, Memo2, cbsendHex,
                         [this] { return ViewFeature.Encoding(); }),
      QuickSendsFeature(
          *Menus.Send, Settings, *this,
          [this](const QuickSend& Command) {
            SendText(SendOptionsFeature.TextOutput(Command.content, Command.hex));
          },
          [this](const QString& Text) {
            MessageBox(Text, Words::tr("警告"), QMessageBox::Warning);
          }),
      FileProgressFeature(*Menus.Send, *this, *statusBar(), FileSending, *Comm1,
                          [this] { StripFitting.Fit(); }),
      SkippedTicksFeature(*statusBar()),
      LineFeature(
          *Comm1, Settings, *Menus.Line,
          [this](const QString& Text, const QString& Caption, QMessageBox::Icon Icon) {
            MessageBox(Text, Caption, Icon);
          },
          [this] { CheckLineSettingsTaken(); }),
      ViewFeature(Settings, *Menus.View, *this, Display, Memo1),
      TerminalFeature(
          Settings, *Menus.View, Memo1, Received,
          TerminalWindow{
              [this](std::string_view Bytes) { SendCounted(Bytes); },
              [this] { return SendOptionsFeature.LineEnd(); },
              [this] { return ViewFeature.Encoding(); },
              [this](qsizetype Bytes) {
                return QMessageBox::question(
                           this, Words::tr("粘贴"),
                           Words::tr("要把剪贴板中的 %1 字节发送到端口吗？").arg(Bytes)) ==
                       QMessageBox::Yes;
              }},
          this),
      Memo2KeyFilter([this](quint16& Key, TShiftState Shift) { Memo2KeyDown(Key, Shift); }, this),
      FileSending([this](std::string_view Piece) { return SendCounted(Piece); },
                  [this] { return Comm1->PortOpen(); },
                  [this](const QString& FileName, const QString& Reason, qint64 Handed,
                         qint64 Total) { ReportFileCutShort(FileName, Reason, Handed, Total); },
                  this),
      StripFitting(*statusBar()) {
  Received.Add(Display);
  Sent.Add(Display);
  BuildControls();
  BuildFrame();
  PlaceWindow();
  ConnectPortPanel();
  ConnectReceivePanel();
  LoadCommSettings();
  WatchNotifications();
  ConnectSendPanel();
  ConnectCounters();
  FormCreate();
  Capturing.emplace(
      Settings, *Menus.Capture, *statusBar(), Received, Display,
      CaptureWindow{[this] { return edPath.text(); }, [this] { return SaveClock(); },
                    std::move(Platform.OpenCaptureFile),
                    [this](const QString& Text, const QString& Caption, QMessageBox::Icon Icon) {
                      MessageBox(Text, Caption, Icon);
                    },
                    [this](const QString& Text) { ShowErrorBox(Text); }},
      this);
  Logging.emplace(Settings, *Menus.Capture, *statusBar(), Received, Sent, *this,
                  LogWindow{[this] { return edPath.text(); }, [this] { return SaveClock(); },
                            [this] { return ComboBox1.currentText(); },
                            std::move(Platform.ShowLogFolder), FolderPicker,
                            [this](const QString& Text, const QString& Caption,
                                   QMessageBox::Icon Icon) { MessageBox(Text, Caption, Icon); }},
                  this);
  FindFeature.emplace(*Menus.Capture, *this, Memo1, cbRecHex,
                      [this] { return ViewFeature.Encoding(); });
  const auto sendAsQuickSend = [this](const QString& Content, bool Hex) {
    SendText(SendOptionsFeature.TextOutput(Content, Hex));
  };
  const auto warn = [this](const QString& Text) {
    MessageBox(Text, Words::tr("警告"), QMessageBox::Warning);
  };
  RulesFeature.emplace(
      Settings, *Menus.Automation, *statusBar(), *this, Received, Display, Memo1, ViewFeature,
      AnswerRulesWindow{sendAsQuickSend,
                        [this] {
                          if (!Capturing->Active()) Capturing->Start();
                        },
                        [this] { Capturing->Stop(); }, [this] { cbAutoSend.setChecked(false); },
                        [] { QApplication::beep(); }, warn});
  const auto setSignal = [](QAction& Item, bool On) {
    if (Item.isEnabled() && Item.isChecked() != On) Item.trigger();
  };
  SequencesFeature.emplace(
      Settings, *Menus.Automation, *statusBar(), *this, Received,
      SequenceCalls{[this] { return Comm1->PortOpen(); }, sendAsQuickSend,
                    [this](const QString& Name) {
                      const QuickSendList& list = QuickSendsFeature.List();
                      for (std::size_t i = 0; i < list.size(); ++i) {
                        if (list[i].name != Name) continue;
                        QuickSendsFeature.Send(int(i));
                        return true;
                      }
                      return false;
                    },
                    [this, setSignal](bool On) { setSignal(LineFeature.Panel.DtrAction, On); },
                    [this, setSignal](bool On) { setSignal(LineFeature.Panel.RtsAction, On); },
                    [this] {
                      LineFeature.Panel.SendBreakAction.trigger();
                      return LineSignals::kBreakMs;
                    },
                    [this] { return ViewFeature.Encoding(); }},
      warn);
  Plotting.emplace(Settings, *Menus.View, Received, *this,
                   PlotWindowCalls{std::move(Platform.PlotSaveDialog), [this](const QString& Text) {
                                     MessageBox(Text, Words::tr("警告"), QMessageBox::Warning);
                                   }});
  ScriptFeature.emplace(Settings, *Menus.Automation, *statusBar(), *this, *Comm1, Received, Display,
                        ScriptLineBoxes{ComboBox2, ComboBox3, ComboBox4, ComboBox5},
                        ScriptWindow{[this](std::string_view Bytes) { return SendCounted(Bytes); },
                                     [this] {
                                       Capturing->Start();
                                       return Capturing->Active();
                                     },
                                     [this] { Capturing->Stop(); },
                                     [this] { LineFeature.Refresh(); },
                                     [this] { UpdateStatus(); },
                                     [this] { return ViewFeature.Encoding(); },
                                     {}},
                        this);
  WindowFeature.RestorePlace();  // over the stored place PlaceWindow gave
  LivePortList.SetAddedPorts(NetworkPortsFeature.Entries());
  LivePortList.Refresh();  // the start's list again, now with what each port is
  ShareStatusStrip();
}

TFrmMain::~TFrmMain() {
  // A window destroyed without being closed still keeps what was sent, while it is whole.
  SendOptionsFeature.KeepHistory();
}

void TFrmMain::LoadCommSettings() {
  serial::TComm& comm = *Comm1;
  comm.SetCommName("COM2");
  comm.SetDtrControl(serial::TDtrControl::DtrEnable);
  // RtsControl: the flow control kept by LineFeature (RtsEnable without one).
  comm.SetTxContinueOnXoff(true);
  comm.SetXonLimit(500);
  comm.SetXoffLimit(500);
  comm.SetByteSize(serial::TByteSize::_8);
  comm.SetParity(serial::TParity::None);
  comm.SetStopBits(serial::TStopBits::_1);
  comm.SetXonChar(0x11);
  comm.SetXoffChar(0x13);
  comm.SetReplacedChar(0);
  comm.SetReadIntervalTimeout(100);
  comm.SetReadTotalTimeoutMultiplier(0);
  comm.SetReadTotalTimeoutConstant(0);
  comm.SetWriteTotalTimeoutMultiplier(0);
  comm.SetWriteTotalTimeoutConstant(0);
  comm.SetOnReceiveData([this](serial::TComm&, const char* Buffer, serial::Word BufferLength) {
    Comm1ReceiveData(Buffer, BufferLength);
  });
  // Closing the port joins the workers; doing it from inside the delivery of the notice would
  // run the close in the middle of the component's own dispatch, so it waits for the next turn
  // of the event loop.
  // What the notice says is taken now: by the next turn a close and a new open may have come
  // between, and the notice must not act on that one.
  comm.SetOnRequestHangup([this](serial::TComm& Sender) {
    QMetaObject::invokeMethod(
        this,
        [this, open = OpenNumber, reason = Sender.HangupReason()] {
          Comm1RequestHangup(open, reason);
        },
        Qt::QueuedConnection);
  });
}

// While data flows, each look on the beat finds Memo1's next frame due and shows it in the same
// wake-up of the loop (whose "Rx:" rides along).
static_assert(kNoticeBeat == std::chrono::milliseconds(TReceiveLogView::kFlowFrameMs));

void TFrmMain::WatchNotifications() {
  Comm1Notifier =
      DeliverNoticesInSlices(Comm1->NotifyWindow(), *this, [this] { Memo1.ShowFrameIfDue(); });
}

void TFrmMain::FormCreate() {
  // The stored window's limits hold for the client area; the main window's own minimum is
  // that plus the bars.
  ClientArea.setMinimumHeight(444);
  ClientArea.setMinimumWidth(627);

  ShowReceived = true;
  RxCount = 0;
  TxCount = 0;

  QStringList ports;
  for (int i = 0; i < ComboBox1.count(); ++i)
    ports.append(ComboBox1.itemText(i));
  ListSerialPorts(ports, LivePortList.Source());
  ComboBox1.clear();
  ComboBox1.addItems(ports);

  ComboBox1.setCurrentIndex(0);
  Comm1->SetCommName(ComboBox1.currentText().toLocal8Bit().toStdString());
  ComboBox2.setCurrentIndex(6);
  qint32 rate = 0;
  if (TryStrToInt(ComboBox2.currentText(), rate))
    Comm1->SetBaudRate(static_cast<serial::Cardinal>(rate));
  ComboBox3.setCurrentIndex(0);
  Comm1->SetParity(serial::TParity::None);
  ComboBox4.setCurrentIndex(3);
  Comm1->SetByteSize(serial::TByteSize::_8);
  ComboBox5.setCurrentIndex(0);
  Comm1->SetStopBits(serial::TStopBits::_1);

  AddAboutItem();
}

void TFrmMain::BitBtn1Click() {
  close();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  SendOptionsFeature.KeepHistory();
  WindowFeature.SavePlace();
  QMainWindow::closeEvent(event);
}

int TFrmMain::MessageBox(const QString& Text, const QString& Caption, QMessageBox::Icon Icon) {
  QMessageBox box(Icon, Caption, Text, QMessageBox::Ok, this);
  return box.exec();
}

void TFrmMain::ShowErrorBox(QString Text) {
  // The message ends in a full stop, as a sentence does.
  if (!Text.isEmpty() && Text.back() > u'.') Text += u'.';
  MessageBox(Text, ApplicationTitle(), QMessageBox::Critical);
}

}  // namespace ui
