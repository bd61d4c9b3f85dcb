/*
 * Runs one capture at a time by attaching a single feed either to the received chunks or to the
 * display's shown copy. Start detaches the feed, stops the old file, opens a new one and attaches
 * the feed last. Stop, a write failure and destruction detach it through Leave. The file's Flushed
 * and Failed signals lead back to the stop item and the label.
 */
#include "ui/receive/capture/capture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLocale>
#include <utility>

#include "ui/kit/files/stamped_file.h"
#include "ui/kit/words.h"

namespace ui {
namespace {

// The start and stop items, then a separator: before the forms in the menu.
QMenu& WithStartAndStop(QMenu& Menu, QAction& Start, QAction& Stop) {
  Start.setText(Words::tr("开始捕获到文件"));
  Start.setObjectName(QStringLiteral("StartCapture"));
  Start.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
  Stop.setText(Words::tr("停止捕获"));
  Stop.setObjectName(QStringLiteral("StopCapture"));
  Stop.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
  Menu.addAction(&Start);
  Menu.addAction(&Stop);
  Menu.addSeparator();
  return Menu;
}

}  // namespace

std::unique_ptr<QFileDevice> OpenStampedCaptureFile(const QString& Folder, const QDateTime& At,
                                                    bool Raw, QString& Name, QString& Reason) {
  auto file = std::make_unique<QFile>();
  const bool opened =
      OpenStampedFile(*file, Folder, QStringLiteral("Cap"), At,
                      Raw ? QStringLiteral(".bin") : QStringLiteral(".txt"), Reason);
  // Taken before the check, so that the caller's error message can name the file that failed.
  Name = file->fileName();
  if (!opened) return nullptr;
  return file;
}

// Initializing forms_ calls WithStartAndStop, which puts start, stop and the separator ahead of
// the form items; both actions must therefore be declared before forms_. The message box comes
// from window_, as Window has been moved from by then.
Capture::Capture(SettingsStore& Settings, QMenu& Menu, QStatusBar& Strip,
                 ReceivedConsumers& Received, ReceiveDisplay& Display, CaptureWindow Window,
                 QObject* Parent)
    : QObject(Parent),
      received_(Received),
      display_(Display),
      window_(std::move(Window)),
      file_(this),
      startAction_(this),
      stopAction_(this),
      forms_(
          WithStartAndStop(Menu, startAction_, stopAction_), Settings,
          QStringLiteral("capture/form"),
          {{Words::tr("格式：原始字节"), QStringLiteral("CaptureForm Raw"), QStringLiteral("raw")},
           {Words::tr("格式：与显示相同"), QStringLiteral("CaptureForm Shown"),
            QStringLiteral("shown")}},
          {}),
      state_(Strip, QStringLiteral("CaptureLabel"), Words::tr("捕获"), window_.MessageBox) {
  connect(&startAction_, &QAction::triggered, this, &Capture::Start);
  connect(&stopAction_, &QAction::triggered, this, &Capture::Stop);
  connect(&file_, &CaptureFile::Flushed, this, &Capture::ShowState);
  connect(&file_, &CaptureFile::Failed, this, &Capture::TellFailure);
  ShowState();
}

Capture::~Capture() {
  // The consumers' list and the display outlive the capture; nothing may reach it once gone.
  Leave();
}

void Capture::Start() {
  Leave();
  file_.Stop();
  QString name;
  QString reason;
  std::unique_ptr<QFileDevice> file =
      window_.OpenFile(window_.SaveFolder(), window_.Clock(), Raw(), name, reason);
  if (!file) {
    ShowState();  // the capture stopped above is no longer shown as running
    window_.ErrorBox(QStringLiteral("Cannot create file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(name), reason));
    return;
  }
  state_.Began();
  file_.Start(std::move(file));
  // If the file is no longer active after its start, the feed stays detached.
  if (file_.Active()) {
    // A raw capture takes every chunk as it came; the other takes what the area shows.
    if (Raw()) {
      received_.Add(feed_);
    } else {
      display_.SetShownCopy(&feed_);
    }
  }
  ShowState();
}

// The feed is detached before the file stops, so no chunk is sent to a stopped file.
void Capture::Stop() {
  Leave();
  file_.Stop();
  ShowState();
}

// Detaches from both sources without asking Raw(), because the user may have chosen another form
// meanwhile: with a raw capture running and the shown form now chosen, asking would leave the feed
// among the consumers.
void Capture::Leave() {
  received_.Remove(feed_);
  display_.SetShownCopy(nullptr);
}

// With Unsaved at 0 the extra sentence is empty; at 512 it gives that byte count.
void Capture::TellFailure(const QString& Name, const QString& Reason, qint64 Unsaved) {
  Leave();
  stopAction_.setEnabled(false);
  state_.Failed(
      *this, Name, Reason,
      Unsaved > 0 ? Words::tr("已收到的最后 %1 字节未能写入文件。").arg(Unsaved) : QString());
}

void Capture::ShowState() {
  stopAction_.setEnabled(file_.Active());
  state_.Show(file_.FileName(), file_.Size());
}

}  // namespace ui
