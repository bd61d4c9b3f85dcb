// Lua scripts, as the 自动 menu offers them (运行脚本…, 停止脚本, 脚本输出): one script at a time
// runs on a thread of its own (ScriptSession) while the window goes on; what it asks of the
// window and the engine comes to the main thread as queued calls (ScriptChannel), which this
// object answers. While a script runs it is among the received chunks' consumers and hands them
// to the script; a port that closes ends the script's waits. The status strip shows the script
// and how it ended, the output pane what it printed and an error's file, line and traceback.
//
// Threads: this object lives on the main thread and so does every call it answers; the session
// it holds runs the script's thread, which reaches this object only through calls posted to it
// (QMetaObject::invokeMethod with Qt::QueuedConnection, this object as the context: calls still
// waiting when it goes are dropped with it). The session is its last member: it is stopped and
// joined before anything the script's calls use is gone.
#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QStatusBar>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "serial/comm.h"
#include "ui/automation/lua_script.h"
#include "ui/automation/script_line_settings.h"
#include "ui/automation/script_output_pane.h"
#include "ui/automation/script_session.h"
#include "ui/kit/conversions/text_encoding.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/kit/traffic.h"
#include "ui/receive/receive_display.h"

namespace ui {

// What a script asks of the window beyond the engine.
struct ScriptWindow {
  std::function<bool(std::string_view Bytes)> Send;  // counted and shown as the window's sends
  std::function<bool()> StartCapture;                // whether a capture runs now
  std::function<void()> StopCapture;
  std::function<void()> LineSignalsChanged;   // the strip's panel shows the line anew
  std::function<void()> LineSettingsChanged;  // the status line shows the settings anew
  std::function<TextEncoding()> Encoding;     // in which the receive area decodes
  // The file dialog of 运行脚本…: the chosen file, or nothing. Empty: the system's dialog.
  std::function<std::optional<QString>(const QString& Folder)> PickScript;
};

class ScriptRunner : public QObject, private ReceivedBytesConsumer {
  Q_OBJECT

 public:
  ScriptRunner(SettingsStore& Settings, QMenu& Menu, QStatusBar& Strip, QWidget& Window,
               serial::TComm& Comm, ReceivedConsumers& Received, ReceiveDisplay& Display,
               ScriptLineBoxes Boxes, ScriptWindow Calls, QObject* Parent);
  ~ScriptRunner() override;

  // Runs the script in File (a script under way is stopped first). A file that cannot be read
  // is told in the strip and the pane. The command line's --script comes here.
  void RunFile(const QString& File);
  // Asks the script to stop; the strip and the pane tell when it has (Running turns false).
  void Stop();
  bool Running() const { return session_ != nullptr; }
  // The window's port state: a port that closes ends the script's waits.
  void PortStateChanged(bool Open);

  ScriptOutputPane& Pane() { return pane_; }

 signals:
  // The script ended, however it did (also after a stop).
  void Ended(ScriptEnd End);

 private:
  void TakeReceived(QByteArrayView Chunk, qint64 ReadTime) override;
  void ChooseAndRun();
  void BuildCalls();
  // The script's thread is over: the last of its output is shown and the session joined.
  void SessionEnded(quint64 Number, const ScriptOutcome& Outcome);
  void ShowOutput();
  void Log(const std::string& Text);
  void ShowState(const QString& Text, const QString& Detail = {});
  std::string PortClosed() const;

  SettingsStore& settings_;
  QStatusBar& strip_;
  serial::TComm& comm_;
  ReceivedConsumers& received_;
  ReceiveDisplay& display_;
  ScriptWindow window_;
  ScriptLineSettings line_;
  ScriptCalls calls_;  // what the script's calls run, here on the main thread
  QAction runAction_;
  QAction stopAction_;
  QAction paneAction_;
  ScriptOutputPane pane_;
  QLabel label_;
  bool labelInRow_ = false;
  QTimer breakTimer_;  // ends a script's Break
  bool portOpen_ = false;
  QString name_;                            // the running script's file name
  quint64 number_ = 0;                      // counts the runs, so that a late end finds its own
  QElapsedTimer stopAt_;                    // since the stop was asked for
  std::unique_ptr<ScriptSession> session_;  // last: stopped and joined first
};

}  // namespace ui
