// TComm: the component that owns one serial port. It keeps the port's name and line settings,
// opens and closes the port, queues bytes for sending, and turns the workers' notifications into
// events on the thread that made it (the owner thread).
//
// Threads: every member is used on the owner thread only. While the port is open two workers run
// (TReadThread, TWriteThread); they get copies of the device, the stop event and the notification
// window's target at open and never touch the component, except SendEmptyFlag, which the send
// worker stores to and nobody reads, BytesWritten, an atomic count that only the send worker
// adds to while it runs (the owner reads it, and resets it only while no worker runs), and
// HangupNote, which guards itself: a worker writes it
// before it posts a hang-up, the owner reads it after the delivery. ClosePort (and the
// destructor) returns only after both workers have ended, so nothing they use is released under
// them.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"
#include "platform/message_window.h"
#include "platform/port_listing.h"
#include "platform/serial_device.h"
#include "platform/thread_message_queue.h"
#include "serial/comm_types.h"
#include "serial/hangup_note.h"
#include "serial/read_thread.h"
#include "serial/received_block.h"
#include "serial/write_thread.h"

namespace serial {

class TComm;

// Raised only by OpenPort, when the device's queues cannot be set up.
class ECommsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which part of the line settings a device refused (beyond the component's original members).
enum class TLineSetting : Byte {
  None,      // every part was taken
  BaudRate,  // the rate
  Framing,   // data bits and parity (with any stop bits)
  StopBits,  // the stop bits alone: the rest of the framing was taken with one stop bit
  Other,     // flow control, limits and special characters
};

// What the device made of the last application of the line settings.
struct TLineSettingsRefusal {
  TLineSetting Setting = TLineSetting::None;  // the first part refused
  platform::Outcome Reason;                   // the device's answer to that part
  // The line state read back from the device after the refusal; nothing when it could not be
  // read (or when nothing was refused).
  std::optional<platform::LineState> InEffect;
};

using TReceiveDataEvent = std::function<void(TComm& Sender, const char* Buffer, Word BufferLength)>;
using TReceiveErrorEvent = std::function<void(TComm& Sender, Cardinal EventMask)>;
using TModemStateChangeEvent = std::function<void(TComm& Sender, Cardinal ModemEvent)>;
using TSendDataEmptyEvent = std::function<void(TComm& Sender)>;
using TNotifyEvent = std::function<void(TComm& Sender)>;

// Where the component meets the system; tests put a scripted device or a fake tree here.
struct TCommPlatform {
  std::function<platform::OpenResult(std::string_view portName)> OpenDevice =
      platform::OpenSerialDevice;
  std::string PortListSource = platform::DefaultPortListSource();
  // The receive worker's clock (milliseconds since the Unix epoch); tests put a scripted one here.
  std::function<std::int64_t()> ReceiveClock;
};

class TComm {
 public:
  explicit TComm(TCommPlatform platform = {});
  ~TComm();  // closes an open port first
  TComm(const TComm&) = delete;
  TComm& operator=(const TComm&) = delete;

  // Port lifecycle.
  void OpenPort();  // throws ECommsError when the queues cannot be set up
  void ClosePort();
  // Queues a copy of the bytes for the send worker; any length, whole or not at all.
  bool SendData(const char* Data, std::size_t Length);

  // Port discovery.
  Cardinal CommPortCount();
  Cardinal CommPortIndex() const { return CommPortIndex_; }
  void SetCommPortIndex(Cardinal Value);
  const std::string& CommPortName() const { return CommPortName_; }

  bool PortOpen() const { return CommHandle != nullptr; }
  void SetPortOpen(bool Value);
  Byte CommPort() const { return CommPort_; }
  void SetCommPort(Byte Value);
  const std::string& PortOpenError() const { return PortOpenError_; }
  void SetPortOpenError(std::string Value) { PortOpenError_ = std::move(Value); }
  const std::string& Output() const { return Output_; }
  void SetOutput(std::string Value);
  Word InputLen() const { return InputLen_; }
  void SetInputLen(Word Value);
  Word InBufferSize() const { return InBufferSize_; }
  void SetInBufferSize(Word Value);
  const std::string& CommName() const { return CommName_; }
  void SetCommName(std::string Value) { CommName_ = std::move(Value); }

  // Line settings: a new value is stored and, while open, the whole line state is applied again.
  Cardinal BaudRate() const { return BaudRate_; }
  void SetBaudRate(Cardinal Value);
  bool ParityCheck() const { return ParityCheck_; }
  void SetParityCheck(bool Value);
  bool Outx_CtsFlow() const { return Outx_CtsFlow_; }
  void SetOutx_CtsFlow(bool Value);
  bool Outx_DsrFlow() const { return Outx_DsrFlow_; }
  void SetOutx_DsrFlow(bool Value);
  TDtrControl DtrControl() const { return DtrControl_; }
  void SetDtrControl(TDtrControl Value);
  bool DsrSensitivity() const { return DsrSensitivity_; }
  void SetDsrSensitivity(bool Value);
  bool TxContinueOnXoff() const { return TxContinueOnXoff_; }
  void SetTxContinueOnXoff(bool Value);
  bool Outx_XonXoffFlow() const { return Outx_XonXoffFlow_; }
  void SetOutx_XonXoffFlow(bool Value);
  bool Inx_XonXoffFlow() const { return Inx_XonXoffFlow_; }
  void SetInx_XonXoffFlow(bool Value);
  bool ReplaceWhenParityError() const { return ReplaceWhenParityError_; }
  void SetReplaceWhenParityError(bool Value);
  bool IgnoreNullChar() const { return IgnoreNullChar_; }
  void SetIgnoreNullChar(bool Value);
  TRtsControl RtsControl() const { return RtsControl_; }
  void SetRtsControl(TRtsControl Value);
  Word XonLimit() const { return XonLimit_; }
  void SetXonLimit(Word Value);
  Word XoffLimit() const { return XoffLimit_; }
  void SetXoffLimit(Word Value);
  TByteSize ByteSize() const { return ByteSize_; }
  void SetByteSize(TByteSize Value);
  TParity Parity() const { return Parity_; }
  void SetParity(TParity Value);
  TStopBits StopBits() const { return StopBits_; }
  void SetStopBits(TStopBits Value);
  char XonChar() const { return XonChar_; }
  void SetXonChar(char Value);
  char XoffChar() const { return XoffChar_; }
  void SetXoffChar(char Value);
  char ReplacedChar() const { return ReplacedChar_; }
  void SetReplacedChar(char Value);

  // Time-outs: a new value is stored and, while open, the whole time-out record is applied again.
  Cardinal ReadIntervalTimeout() const { return ReadIntervalTimeout_; }
  void SetReadIntervalTimeout(Cardinal Value);
  Cardinal ReadTotalTimeoutMultiplier() const { return ReadTotalTimeoutMultiplier_; }
  void SetReadTotalTimeoutMultiplier(Cardinal Value);
  Cardinal ReadTotalTimeoutConstant() const { return ReadTotalTimeoutConstant_; }
  void SetReadTotalTimeoutConstant(Cardinal Value);
  Cardinal WriteTotalTimeoutMultiplier() const { return WriteTotalTimeoutMultiplier_; }
  void SetWriteTotalTimeoutMultiplier(Cardinal Value);
  Cardinal WriteTotalTimeoutConstant() const { return WriteTotalTimeoutConstant_; }
  void SetWriteTotalTimeoutConstant(Cardinal Value);

  // Events, raised on the owner thread.
  const TReceiveDataEvent& OnReceiveData() const { return OnReceiveData_; }
  void SetOnReceiveData(TReceiveDataEvent Value) { OnReceiveData_ = std::move(Value); }
  const TNotifyEvent& OnRequestHangup() const { return OnRequestHangup_; }
  void SetOnRequestHangup(TNotifyEvent Value) { OnRequestHangup_ = std::move(Value); }
  const TReceiveErrorEvent& OnReceiveError() const { return OnReceiveError_; }
  void SetOnReceiveError(TReceiveErrorEvent Value) { OnReceiveError_ = std::move(Value); }
  const TModemStateChangeEvent& OnModemStateChange() const { return OnModemStateChange_; }
  void SetOnModemStateChange(TModemStateChangeEvent Value) {
    OnModemStateChange_ = std::move(Value);
  }
  const TSendDataEmptyEvent& OnSendDataEmpty() const { return OnSendDataEmpty_; }
  void SetOnSendDataEmpty(TSendDataEmptyEvent Value) { OnSendDataEmpty_ = std::move(Value); }

  // The hidden notification window; the owner's event loop delivers its messages (on Linux by
  // watching its WakeHandle()).
  platform::MessageWindow& NotifyWindow() const { return *NotifyWindow_; }
  // The notification window's procedure: turns one notification into its event.
  //
  // Notices of an earlier open: the owner's loop delivers notices some time after they were
  // posted (under a flood, in slices between drawing and input), so the user can close and open
  // the port again while an earlier open's notices still wait. A hang-up request that waited
  // would then close the new open, and a line error or modem change would be shown as the new
  // open's. So each close puts a mark of the window's own (MessageWindow::PostMark) behind the
  // last notice of the open it ended, and while marks are still ahead of delivery, a delivered
  // notice belongs to an earlier open: COMM_REQUEST_HANGUP, COMM_RECEIVE_ERROR, COMM_MODEM_STATE
  // and COMM_SEND_EMPTY of an earlier open raise no event. COMM_DATA_RECEIVED still does: those
  // bytes did arrive on the line, and nothing received is lost. A mark is no message: none
  // reaches this procedure, and no message, called in or posted, counts as one, so an unknown
  // number changes nothing.
  std::intptr_t NotifyWndProc(const platform::Message& Message);

  // Additions beyond the component's original members:
  //
  // The system's own words for the last failed open ("No such file or directory"), empty when
  // the last open succeeded or failed for a reason of the component's own.
  const std::string& PortOpenSystemError() const { return PortOpenSystemError_; }
  // Beyond the component's original members: the system's answer itself, for a window that
  // tells the user what to do about it (platform/open_problem.h).
  const platform::Outcome& PortOpenFailure() const { return PortOpenFailure_; }
  // Why the workers of the current open asked for a hang-up: the failing operation's outcome,
  // or nothing when no reason is known. Valid from OnRequestHangup until the next OpenPort.
  std::optional<platform::Outcome> HangupReason() const;

  // Beyond the component's original members: what the device made of the line settings at the
  // last open or the last change while open. A device that refuses the whole state gets every
  // part it takes (rate, framing, stop bits, the rest, in that order), so one refused part
  // never keeps the others from the line; the first refused part is told here. A network port
  // whose server set another value or left one unanswered has set the rest already: the part
  // told is the first whose read-back differs from what was asked, else Other.
  const TLineSettingsRefusal& LineSettingsRefusal() const { return LineSettingsRefusal_; }
  // Beyond the component's original members: how many of the bytes that SendData took have not
  // reached the device yet (0 while closed). A caller that sends on a timer holds back while
  // they pile up, instead of queueing without bound into a line that does not drain. After the
  // send worker ended by itself (a hang-up) the bytes it never wrote stay counted until close.
  std::size_t SendQueueBytes() const;
  // Beyond the component's original members: when the receive worker read the chunk that
  // OnReceiveData is handing over (milliseconds since the Unix epoch, the system's clock), so a
  // window can show when the bytes came, however late the delivery. Valid during OnReceiveData.
  std::int64_t LastReceiveTime() const { return LastReceiveTime_; }
  // Beyond the component's original members: drops every byte that SendData took and the device
  // has not taken yet (the queued requests, the write under way, the device's output queue), so
  // that a cancelled file stops now rather than after what was queued ahead of it. Sends that
  // come after the call go as usual. Owner thread; nothing happens while closed.
  void ClearSendQueue();

  // Beyond the component's original members: the modem lines (serial/comm_modem_lines.cpp).
  //
  // DTR and RTS as this end drives them (EscapeCommFunction). While closed: InvalidHandle, and
  // nothing changes. A choice the device took is kept for the rest of this component's life: it
  // stands in for DtrControl/RtsControl's enable or disable in every later line-settings write
  // and open, so neither a change of settings nor a reopen moves the line behind the user's
  // back. Handshake (and RTS toggle) leave the line to the driver; the choice waits until they
  // end. A device without modem lines answers NotSupported; nothing is kept then.
  platform::Outcome SetDTR(bool On);
  platform::Outcome SetRTS(bool On);
  // Where DTR and RTS stand, as far as this end drives them: the choice above, else what
  // DtrControl/RtsControl make of them (on for enable). Meaningless for handshake.
  bool DTR() const;
  bool RTS() const;
  // Holds the line in the break state, or releases it. A break of a given length is a hold and a
  // release that the caller times. ClosePort releases a held break first.
  platform::Outcome SetBreak(bool On);
  bool BreakHeld() const { return BreakHeld_; }
  // The far end's lines (platform::kModem*: CTS, DSR, RI, DCD) as last seen; nothing while
  // closed, for a device that has none, and after they could no longer be read.
  // ModemLinesAnswer() tells which: Ok while they are known, InvalidHandle while closed,
  // NotSupported for a device without modem lines, anything else a failure to read them.
  // Read once at open, then watched by the receive worker (every kModemLinesLookMs, never per
  // byte and without touching the line events that OnModemStateChange reports); each change
  // raises OnModemLinesChange. A device that has none is asked once per open.
  const std::optional<Cardinal>& ModemLines() const { return ModemLines_; }
  const platform::Outcome& ModemLinesAnswer() const { return ModemLinesAnswer_; }
  const TNotifyEvent& OnModemLinesChange() const { return OnModemLinesChange_; }
  void SetOnModemLinesChange(TNotifyEvent Value) { OnModemLinesChange_ = std::move(Value); }

 private:
  void LookAtModemLines();
  void ModemLinesNoticed(const platform::Message& Message);
  void ReleaseBreak();
  std::uint32_t DtrControlWanted() const;
  std::uint32_t RtsControlWanted() const;
  void ApplyLineSettings();
  platform::LineState WantedLineState(const platform::LineState& onDevice) const;
  void ApplyPartByPart(const platform::LineState& onDevice, const platform::LineState& wanted);
  static bool SetsEachPartAlone(const platform::Outcome& answer);
  void TellWhatWasNotTaken(const platform::LineState& wanted, const platform::Outcome& answer);
  void ApplyTimeouts();
  void StopReceiveWorker();
  void StopSendWorker();
  void FailOpen(const char* reason, const platform::Outcome& why);
  void ForgetLastAnswers();
  void MarkOpenEnded() noexcept;
  static void DropNotification(const platform::Message& Message);
  // COMM_DATA_RECEIVED in a flood: a run of them in one call, their blocks freed a group at a
  // time. Each raises OnReceiveData as NotifyWndProc would.
  void ReceiveRun(const platform::Message& First, platform::MessageWindow::Run& Rest);
  void RaiseReceiveData(char* Block, std::uintptr_t Length) {
    LastReceiveTime_ = ReceivedBlockTime(Block, static_cast<std::size_t>(Length));
    if (OnReceiveData_) OnReceiveData_(*this, Block, static_cast<Word>(Length & 0xFFFF));
  }

  template <typename T>
  void SetLineSetting(T& field, T value) {
    if (field == value) return;
    field = value;
    if (PortOpen()) ApplyLineSettings();
  }
  void SetTimeout(Cardinal& field, Cardinal value) {
    if (field == value) return;
    field = value;
    if (PortOpen()) ApplyTimeouts();
  }

  TCommPlatform Platform_;
  std::unique_ptr<TReadThread> ReceiveWorker;
  std::unique_ptr<TWriteThread> SendWorker;
  std::unique_ptr<platform::SerialDevice> CommHandle;
  std::unique_ptr<platform::Event> CloseEvent;
  std::unique_ptr<platform::MessageWindow> NotifyWindow_;
  std::shared_ptr<platform::ThreadMessageQueue> SendQueue;
  std::atomic<bool> SendEmptyFlag{true};
  // Bytes queued by SendData (owner thread) and bytes the send worker wrote (it adds after each
  // write; the owner reads). Both are reset only while no send worker runs.
  std::uint64_t BytesQueued = 0;
  std::atomic<std::uint64_t> BytesWritten{0};
  // Write requests posted (owner) and the last request that ClearSendQueue drops (owner writes,
  // the send worker reads); the worker numbers the requests it takes in the same order.
  std::int64_t LastReceiveTime_ = 0;
  std::uint64_t RequestsQueued = 0;
  std::atomic<std::uint64_t> DropRequestsThrough{0};
  THangupNote HangupNote;  // both workers write (it guards itself), the owner reads
  std::vector<std::string> PortList;

  std::string CommPortName_;
  Cardinal CommPortIndex_ = 0;
  Cardinal PortCount = 0;
  Byte CommPort_ = 1;
  std::string PortOpenError_;
  std::string PortOpenSystemError_;
  platform::Outcome PortOpenFailure_;
  TLineSettingsRefusal LineSettingsRefusal_;
  std::string Output_;
  Word InBufferSize_ = 2048;
  Word InputLen_ = 1;
  std::string CommName_ = "COM1";
  Cardinal BaudRate_ = 9600;
  bool ParityCheck_ = false;
  bool Outx_CtsFlow_ = false;
  bool Outx_DsrFlow_ = false;
  TDtrControl DtrControl_ = TDtrControl::DtrDisable;
  bool DsrSensitivity_ = false;
  bool TxContinueOnXoff_ = false;
  bool Outx_XonXoffFlow_ = false;
  bool Inx_XonXoffFlow_ = false;
  bool ReplaceWhenParityError_ = false;
  bool IgnoreNullChar_ = false;
  TRtsControl RtsControl_ = TRtsControl::RtsDisable;
  Word XonLimit_ = 500;
  Word XoffLimit_ = 500;
  TByteSize ByteSize_ = TByteSize::_8;
  TParity Parity_ = TParity::None;
  TStopBits StopBits_ = TStopBits::_1;
  char XonChar_ = 0x11;
  char XoffChar_ = 0x13;
  char ReplacedChar_ = 0;
  Cardinal ReadIntervalTimeout_ = 100;
  Cardinal ReadTotalTimeoutMultiplier_ = 0;
  Cardinal ReadTotalTimeoutConstant_ = 0;
  Cardinal WriteTotalTimeoutMultiplier_ = 0;
  Cardinal WriteTotalTimeoutConstant_ = 0;

  TReceiveDataEvent OnReceiveData_;
  TNotifyEvent OnRequestHangup_;
  TReceiveErrorEvent OnReceiveError_;
  TModemStateChangeEvent OnModemStateChange_;
  TSendDataEmptyEvent OnSendDataEmpty_;

  // The user's DTR and RTS, once chosen (see SetDTR); the break held; the far end's lines.
  std::optional<bool> DtrChoice_;
  std::optional<bool> RtsChoice_;
  bool BreakHeld_ = false;
  std::optional<Cardinal> ModemLines_;
  platform::Outcome ModemLinesAnswer_ = platform::Outcome::Of(platform::Status::InvalidHandle);
  TNotifyEvent OnModemLinesChange_;
};

}  // namespace serial
