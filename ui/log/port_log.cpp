/*
 * Runs the log for a port: menu items, the settings dialog and the port's state start and stop it,
 * and the log file's signals come back to update the status strip. The log gets its bytes by
 * adding itself to the lists of received and sent consumers while it runs, and leaves them when it
 * stops or fails. settings_ is what the user last chose; running_ is the copy the log under way
 * was begun with, so a change waits for the next start.
 */
#include "ui/log/port_log.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <utility>

#include "ui/kit/words.h"
#include "ui/log/log_file_maker.h"
#include "ui/log/log_name_pattern.h"

namespace ui {

bool ShowInFileManager(const QString& Folder) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(Folder));
}

PortLog::PortLog(SettingsStore& Settings, QMenu& Menu, QStatusBar& Strip,
                 ReceivedConsumers& Received, SentConsumers& Sent, QWidget& DialogParent,
                 LogWindow Window, QObject* Parent)
    : QObject(Parent),
      store_(Settings),
      received_(Received),
      sent_(Sent),
      dialogParent_(DialogParent),
      window_(std::move(Window)),
      settings_(ReadLogSettings(Settings)),
      log_(this),
      made_(Settings),
      startAction_(Words::tr("开始记录日志"), this),
      stopAction_(Words::tr("停止记录日志"), this),
      settingsAction_(Words::tr("日志设置…"), this),
      folderAction_(Words::tr("打开日志文件夹"), this),
      state_(Strip, QStringLiteral("LogLabel"), Words::tr("日志"), window_.MessageBox) {
  Menu.addSeparator();
  const struct {
    QAction* item;
    const char* name;
    void (PortLog::*chosen)();
  } items[] = {{&startAction_, "StartLog", &PortLog::Start},
               {&stopAction_, "StopLog", &PortLog::Stop},
               {&settingsAction_, "LogSettings", &PortLog::ShowSettings},
               {&folderAction_, "OpenLogFolder", &PortLog::ShowFolder}};
  for (const auto& [item, name, chosen] : items) {
    item->setObjectName(QString::fromLatin1(name));
    Menu.addAction(item);
    connect(item, &QAction::triggered, this, chosen);
  }
  ShowState();
  connect(&log_, &LogFile::Opened, this, &PortLog::Began);
  connect(&log_, &LogFile::Flushed, this, &PortLog::ShowState);
  connect(&log_, &LogFile::Failed, this, &PortLog::TellFailure);
}

PortLog::~PortLog() {
  // The lists outlive the log: nothing may reach it once gone. Its file is written whole as
  // the log goes (LogFile).
  received_.Remove(*this);
  sent_.Remove(*this);
}

// With StartWithPort on, open and held starts the log; a wait (held, not open) and the reopening
// after it change nothing, so a log the user stopped meanwhile stays stopped. Held false ends the
// log and lets the next opening start one again.
void PortLog::PortStateChanged(bool Open, bool Held) {
  if (!Held) {
    held_ = false;
    if (Active()) Stop();
    return;
  }
  if (!Open || held_) return;  // waiting, or back after a wait: the log goes on as it was
  held_ = true;
  if (settings_.StartWithPort && !Active()) Start();
}

// Chosen while a log runs, it closes that one and begins anew.
void PortLog::Start() {
  Leave();
  log_.Stop();
  state_.Began();
  // Set before log_.Start, which emits Opened for the first file while still inside it: Began
  // reads running_ then.
  running_ = settings_;
  port_ = window_.PortName();
  const QString folder = Folder();
  // Called again at each roll: the folder is the one held from the start, and pattern and port are
  // read from members that change only in Start.
  LogFileMaker maker = [this, folder](const QDateTime& At, int& Counter, QString& Name,
                                      QString& Reason) {
    return MakeLogFile(folder, running_.Pattern, port_, At, running_.Extension(), Counter, Name,
                       Reason);
  };
  if (log_.Start(running_.Form(), std::move(maker), window_.Clock().toMSecsSinceEpoch())) {
    received_.Add(*this);
    if (running_.Text) sent_.Add(*this);
  }
  ShowState();
}

void PortLog::Stop() {
  log_.Stop();  // what collected goes to the file before the log leaves
  Leave();
}

void PortLog::Leave() {
  received_.Remove(*this);
  sent_.Remove(*this);
  ShowState();
}

void PortLog::SetSettings(const LogSettings& Log) {
  // Worked out against the old settings_, so before it is replaced.
  const bool startsNow = Log.StartWithPort && !settings_.StartWithPort && held_ && !Active();
  settings_ = Log;
  KeepLogSettings(store_, settings_);
  if (startsNow) Start();  // turned on while the port is open: from now
}

void PortLog::ShowSettings() {
  // open() returns at once, so the dialog is kept in dialog_ until the next one replaces it.
  dialog_ = std::make_unique<LogDialog>(settings_, window_.SaveFolder(), window_.PortName(),
                                        window_.PickFolder, &dialogParent_);
  connect(dialog_.get(), &LogDialog::Taken, this, &PortLog::SetSettings);
  dialog_->open();
}

QString PortLog::Folder() const {
  const QString folder = settings_.Folder.isEmpty() ? window_.SaveFolder() : settings_.Folder;
  return WithTrailingSeparator(folder);
}

void PortLog::ShowFolder() {
  const QString folder = Folder();
  // A log that has not begun yet has no folder to show: it is made, as the log would.
  QDir().mkpath(folder);
  if (!window_.ShowFolder(folder))
    window_.MessageBox(Words::tr("无法打开日志文件夹 %1").arg(QDir::toNativeSeparators(folder)),
                       Words::tr("警告"), QMessageBox::Warning);
}

void PortLog::Began(const QString& Name) {
  // The pattern and limits of the log under way, not those set since.
  made_.Began(Name, LogNameMatcher(running_.Pattern, running_.Extension()), running_.Keep,
              window_.Clock());
  ShowState();
}

void PortLog::TellFailure(const QString& Name, const QString& Reason, qint64 Unsaved) {
  Leave();
  state_.Failed(*this, Name, Reason,
                Unsaved > 0 ? Words::tr("最后 %1 字节未能写入文件。").arg(Unsaved) : QString());
}

void PortLog::ShowState() {
  stopAction_.setEnabled(Active());
  state_.Show(log_.FileName(), log_.Size());
}

}  // namespace ui
