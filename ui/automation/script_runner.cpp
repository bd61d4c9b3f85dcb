// Threads: see script_runner.h.
#include "ui/automation/script_runner.h"
#include "ui/kit/words.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <utility>

namespace ui {
namespace {

// Runs one script at a time for the menu and answers what it asks of the port and the window.
// RunFile makes a fresh channel and session and joins the received bytes' consumers; TakeReceived
// then feeds the channel, while output and the end of the run come back as queued calls. A
// non-null session_ is what counts as running, and number_ tells the current run's end from that
// of an earlier one.
const QString kFolderKey = QStringLiteral("script/folder");
constexpr int kLabelWidth = 360;  // the strip's label at most; the whole text is its tooltip

QString FromUtf8(const std::string& Text) {
  return QString::fromUtf8(Text.data(), qsizetype(Text.size()));
}

// A failed line call in the script's words.
std::string WhyNot(const platform::Outcome& Answer) {
  // Empty text means success, as in the text answers that BuildCalls sets up.
  if (Answer.ok()) return {};
  if (Answer.status == platform::Status::NotSupported) return "the device has no modem lines";
  return Answer.Message();
}

}  // namespace

// Calls is moved into window_, and line_ then takes its callback from window_, so window_ must
// stay declared before line_.
ScriptRunner::ScriptRunner(SettingsStore& Settings, QMenu& Menu, QStatusBar& Strip, QWidget& Window,
                           serial::TComm& Comm, ReceivedConsumers& Received,
                           ReceiveDisplay& Display, ScriptLineBoxes Boxes, ScriptWindow Calls,
                           QObject* Parent)
    : QObject(Parent),
      settings_(Settings),
      strip_(Strip),
      comm_(Comm),
      received_(Received),
      display_(Display),
      window_(std::move(Calls)),
      line_(Comm, Boxes, window_.LineSettingsChanged),
      runAction_(Words::tr("运行脚本…"), this),
      stopAction_(Words::tr("停止脚本"), this),
      paneAction_(Words::tr("脚本输出"), this),
      pane_(Window),
      label_(&Strip),
      portOpen_(Comm.PortOpen()) {
  runAction_.setObjectName(QStringLiteral("RunScript"));
  runAction_.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));
  stopAction_.setObjectName(QStringLiteral("StopScript"));
  stopAction_.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6));
  stopAction_.setEnabled(false);
  paneAction_.setObjectName(QStringLiteral("ShowScriptOutput"));
  Menu.addAction(&runAction_);
  Menu.addAction(&stopAction_);
  Menu.addAction(&paneAction_);
  label_.setObjectName(QStringLiteral("ScriptLabel"));
  label_.hide();
  breakTimer_.setSingleShot(true);
  connect(&runAction_, &QAction::triggered, this, &ScriptRunner::ChooseAndRun);
  connect(&stopAction_, &QAction::triggered, this, &ScriptRunner::Stop);
  connect(&paneAction_, &QAction::triggered, this, [this] {
    pane_.show();
    pane_.raise();
  });
  connect(&pane_, &ScriptOutputPane::StopClicked, this, &ScriptRunner::Stop);
  // SendBreak only switches Break on and starts this timer, so the main thread does not sit
  // through the Break.
  connect(&breakTimer_, &QTimer::timeout, this, [this] {
    // A close released it already.
    if (comm_.PortOpen() && comm_.BreakHeld()) comm_.SetBreak(false);
    if (window_.LineSignalsChanged) window_.LineSignalsChanged();
  });
  BuildCalls();
}

ScriptRunner::~ScriptRunner() {
  session_.reset();  // stopped and joined while what its calls use is still here
  received_.Remove(*this);
}

// Called once, by the constructor: each session refers to this same calls_. The port is checked
// inside each call that needs it, since it may have closed between the script's request and its
// turn on the main thread.
void ScriptRunner::BuildCalls() {
  calls_.Send = [this](const std::string& Bytes) -> std::string {
    if (!comm_.PortOpen()) return PortClosed();
    if (!window_.Send(Bytes)) return "the port did not take the bytes";
    return {};
  };
  calls_.SetDtr = [this](bool On) -> std::string {
    if (!comm_.PortOpen()) return PortClosed();
    const platform::Outcome answer = comm_.SetDTR(On);
    // Told after a failure too, so that the panel is refreshed whatever the answer was.
    if (window_.LineSignalsChanged) window_.LineSignalsChanged();
    return WhyNot(answer);
  };
  calls_.SetRts = [this](bool On) -> std::string {
    if (!comm_.PortOpen()) return PortClosed();
    const platform::Outcome answer = comm_.SetRTS(On);
    if (window_.LineSignalsChanged) window_.LineSignalsChanged();
    return WhyNot(answer);
  };
  calls_.SendBreak = [this](int Ms) -> std::string {
    if (!comm_.PortOpen()) return PortClosed();
    const platform::Outcome answer = comm_.SetBreak(true);
    // Starting a running timer begins its time anew: a Break of 200 ms asked for 50 ms into one of
    // 100 ms ends 250 ms after the first began.
    if (answer.ok()) breakTimer_.start(Ms);
    if (window_.LineSignalsChanged) window_.LineSignalsChanged();
    return WhyNot(answer);
  };
  calls_.Capture = [this](bool Start) -> std::string {
    if (!Start) {
      window_.StopCapture();
      return {};
    }
    return window_.StartCapture() ? std::string() : std::string("the capture did not start");
  };
  calls_.ReadLine = [this] { return line_.Read(); };
  calls_.SetLine = [this](const ScriptLineChange& Change) { return line_.Apply(Change); };
}

std::string ScriptRunner::PortClosed() const {
  return "port closed";
}

void ScriptRunner::ChooseAndRun() {
  const QString folder = settings_.Value(kFolderKey).toString();
  std::optional<QString> chosen;
  if (window_.PickScript) {
    chosen = window_.PickScript(folder);
  } else {
    const QString file =
        QFileDialog::getOpenFileName(pane_.parentWidget(), Words::tr("运行脚本"), folder,
                                     Words::tr("Lua 脚本 (*.lua);;所有文件 (*)"));
    if (!file.isEmpty()) chosen = file;
  }
  // A cancelled choice returns before RunFile, so a script under way goes on.
  if (!chosen) return;
  settings_.SetValue(kFolderKey, QFileInfo(*chosen).absolutePath());
  RunFile(*chosen);
}

void ScriptRunner::RunFile(const QString& File) {
  if (session_) {
    // Must come before the reset, because the output is reached through the session's channel and
    // would go with it.
    ShowOutput();
    session_.reset();  // stops within a few instructions, or at once in a wait
    received_.Remove(*this);
    pane_.AppendLine(Words::tr("■ %1 已停止").arg(name_));
  }
  // Replaced only now: the line about the stopped script above still needs the old name.
  name_ = QFileInfo(File).fileName();
  pane_.show();
  QFile file(File);
  if (!file.open(QIODevice::ReadOnly)) {
    const QString why =
        Words::tr("无法读取脚本 %1：%2").arg(QDir::toNativeSeparators(File), file.errorString());
    pane_.AppendLine(why);
    ShowState(why);
    return;
  }
  const QByteArray source = file.readAll();
  pane_.AppendLine(Words::tr("▶ 运行 %1").arg(QDir::toNativeSeparators(File)));
  // The end of this run carries its number. If run 1 is replaced by run 2 while its end is still
  // queued, that end arrives with 1 against number_ 2 and SessionEnded ignores it.
  const quint64 number = ++number_;
  auto channel = std::make_shared<ScriptChannel>(
      [this](std::function<void()> Call) {
        QMetaObject::invokeMethod(this, std::move(Call), Qt::QueuedConnection);
      },
      [this] { ShowOutput(); }, portOpen_);
  received_.Add(*this);
  session_ = std::make_unique<ScriptSession>(
      name_.toStdString(), source.toStdString(), std::move(channel), calls_,
      [this, number](const ScriptOutcome& Outcome) {
        // The script's thread gets here, so the end is queued: SessionEnded destroys the session,
        // which joins that thread, and a thread cannot join itself. Outcome is copied because the
        // thread's own is gone once it finishes.
        QMetaObject::invokeMethod(
            this, [this, number, Outcome] { SessionEnded(number, Outcome); }, Qt::QueuedConnection);
      });
  stopAction_.setEnabled(true);
  // After session_ is set, as ShowState reads it to decide whether the pane's stop button is
  // enabled.
  ShowState(Words::tr("脚本 %1 运行中").arg(name_));
}

void ScriptRunner::Stop() {
  // A second request is ignored, so stopAt_ keeps measuring from the first. The session stays
  // until SessionEnded, and Running stays true until then.
  if (!session_ || session_->Channel().StopRequested()) return;
  stopAt_.start();
  session_->Stop();
  ShowState(Words::tr("脚本 %1 正在停止…").arg(name_));
}

void ScriptRunner::PortStateChanged(bool Open) {
  portOpen_ = Open;
  if (session_) session_->Channel().PortOpenChanged(Open);
}

void ScriptRunner::TakeReceived(QByteArrayView Chunk, qint64 ReadTime) {
  // The channel appends the bytes to a buffer of its own, so Chunk needs to last only for this
  // call.
  if (session_)
    session_->Channel().Received(std::string_view(Chunk.data(), std::size_t(Chunk.size())),
                                 ReadTime);
}

void ScriptRunner::SessionEnded(quint64 Number, const ScriptOutcome& Outcome) {
  if (Number != number_ || !session_) return;  // a run stopped for another one: told already
  // The order matters: the last output needs the session, and the ShowState calls below need it
  // gone to show the script as no longer running.
  ShowOutput();
  session_.reset();
  received_.Remove(*this);
  stopAction_.setEnabled(false);
  switch (Outcome.end) {
    case ScriptEnd::Finished:
      pane_.AppendLine(Words::tr("■ %1 已结束").arg(name_));
      ShowState(Words::tr("脚本 %1 已结束").arg(name_));
      break;
    case ScriptEnd::Stopped: {
      // The timer is valid only when Stop asked for the end; otherwise no time is given.
      const QString took =
          stopAt_.isValid() ? Words::tr("（%1 ms）").arg(stopAt_.elapsed()) : QString();
      pane_.AppendLine(Words::tr("■ %1 已停止%2").arg(name_, took));
      ShowState(Words::tr("脚本 %1 已停止").arg(name_));
      break;
    }
    case ScriptEnd::Failed: {
      const QString error = FromUtf8(Outcome.error);
      pane_.AppendLine(Words::tr("✖ 出错：") + error);
      if (!Outcome.traceback.empty()) pane_.AppendLine(FromUtf8(Outcome.traceback));
      ShowState(Words::tr("脚本出错：") + error, error);
      break;
    }
  }
  // Without this a later run could report the time since this run's stop.
  stopAt_.invalidate();
  // Emitted last, when Running is already false and the run's state is cleared, so a slot may
  // start another script.
  emit Ended(Outcome.end);
}

void ScriptRunner::ShowOutput() {
  // A queued call may arrive after the run's output was shown and its session dropped; there is
  // nothing left to do then.
  if (!session_) return;
  // Printed lines in a row go to the pane as one text: a script that prints without end must
  // not cost the window a layout per line.
  std::string printed;
  const auto showPrinted = [&] {
    if (printed.empty()) return;
    printed.pop_back();  // the last line's end: the pane ends each text with one
    pane_.AppendLine(FromUtf8(printed));
    printed.clear();
  };
  // Taking the output also wakes a script held back by a full channel. Print "a", Print "b", Log
  // "c", Print "d" give the pane "a\nb", then the note "c", then the pane "d": flushing before
  // each note keeps the order.
  for (ScriptChannel::OutputLine& line : session_->Channel().TakeOutput()) {
    if (line.kind == ScriptChannel::OutputKind::Print) {
      printed += line.text;
      printed += '\n';
    } else {
      showPrinted();
      Log(line.text);
    }
  }
  showPrinted();
}

void ScriptRunner::Log(const std::string& Text) {
  // The note enters the receive area as bytes, so it is encoded as that area decodes; UTF-8 serves
  // when the window gives no encoding.
  const TextEncoding encoding = window_.Encoding ? window_.Encoding() : TextEncoding::Utf8;
  display_.ShowNote(EncodeText(FromUtf8(Text), encoding), QDateTime::currentMSecsSinceEpoch());
}

void ScriptRunner::ShowState(const QString& Text, const QString& Detail) {
  // Taken from session_, not passed in, so callers set or reset the session first.
  const bool running = session_ != nullptr;
  pane_.ShowState(Text, running);
  label_.setText(QFontMetrics(label_.font()).elidedText(Text, Qt::ElideRight, kLabelWidth));
  label_.setToolTip(Detail.isEmpty() ? Text : Detail);
  // The label joins the strip at the first state shown and stays there, so later runs only change
  // its text.
  if (!labelInRow_) {
    strip_.addWidget(&label_);
    labelInRow_ = true;
  }
  label_.show();
}

}  // namespace ui
