// The log, as the 记录 menu offers it: the traffic written to files that need no thought. It
// starts when a port opens (日志设置…: off at first), or from 开始记录日志, and goes on in the same
// file while the window waits for a device that went away and after it is opened again; it ends
// when the port closes, or at 停止记录日志. Its files are named by a pattern, begin anew at a size
// and at midnight (log_file.h), hold the received bytes as they came or stamped lines with
// what was sent among them (log_lines.h), and the folder keeps at most as many of them as the
// settings say (log_keeping.h). 打开日志文件夹 shows the folder in the desktop's file manager; the
// status strip shows the file and its size. A file that cannot be made or written stops the log
// and says why, in the strip and in a box; the port and the area go on.
//
// While it runs it is among the received and (text form) the sent consumers; stopped, it is
// in neither.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QObject>
#include <QStatusBar>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/kit/files/folder_picker.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/kit/traffic.h"
#include "ui/log/log_dialog.h"
#include "ui/log/log_file.h"
#include "ui/log/log_keeping.h"
#include "ui/log/log_settings.h"
#include "ui/receive/capture/file_state.h"

namespace ui {

// Shows Folder in the desktop's file manager (Explorer on Windows); false when none would.
bool ShowInFileManager(const QString& Folder);

// What the log asks of the window.
struct LogWindow {
  std::function<QString()> SaveFolder;  // as the save folder's box shows it
  std::function<QDateTime()> Clock;     // the time that names the first file
  std::function<QString()> PortName;    // the port the window opens
  std::function<bool(const QString& Folder)> ShowFolder = ShowInFileManager;
  FolderDialog PickFolder = SystemFolderDialog;
  MessageBoxCall MessageBox;
};

class PortLog : public QObject, private ReceivedBytesConsumer, private SentBytesConsumer {
  Q_OBJECT

 public:
  // Adds its items to Menu and its label to Strip when it first has something to say; its
  // dialog is modal to DialogParent.
  PortLog(SettingsStore& Settings, QMenu& Menu, QStatusBar& Strip, ReceivedConsumers& Received,
          SentConsumers& Sent, QWidget& DialogParent, LogWindow Window, QObject* Parent);
  ~PortLog() override;

  // The window's port: Open, it is open; Held, it is open or waited for (a device that went
  // away). An open after none starts the log when the settings say so; one after a wait goes on
  // with the log under way; a port no longer held ends it.
  void PortStateChanged(bool Open, bool Held);

  // A log under way is stopped first.
  void Start();
  void Stop();
  bool Active() const { return log_.Active(); }
  QString FileName() const { return log_.FileName(); }

  const LogSettings& Settings() const { return settings_; }
  // As the dialog's OK: kept, and counted from the next file the log starts.
  void SetSettings(const LogSettings& Log);
  void ShowSettings();
  // The folder the files go to, ending in a separator.
  QString Folder() const;
  void ShowFolder();
  LogDialog* Dialog() const { return dialog_.get(); }  // while it is shown

 private:
  void TakeReceived(QByteArrayView Chunk, qint64 ReadTime) override {
    log_.TakeReceived(Chunk, ReadTime);
  }
  void TakeSent(QByteArrayView Bytes, qint64 SendTime) override { log_.TakeSent(Bytes, SendTime); }
  void Leave();
  void Began(const QString& Name);
  void TellFailure(const QString& Name, const QString& Reason, qint64 Unsaved);
  void ShowState();

  SettingsStore& store_;
  ReceivedConsumers& received_;
  SentConsumers& sent_;
  QWidget& dialogParent_;
  LogWindow window_;
  LogSettings settings_;
  LogSettings running_;  // those the log under way began with
  QString port_;         // and its port
  LogFile log_;
  MadeLogFiles made_;
  QAction startAction_;
  QAction stopAction_;
  QAction settingsAction_;
  QAction folderAction_;
  FileState state_;  // the strip's label, and why the last log stopped by itself
  std::unique_ptr<LogDialog> dialog_;
  bool held_ = false;  // the port is held: its next open is after a wait
};

}  // namespace ui
