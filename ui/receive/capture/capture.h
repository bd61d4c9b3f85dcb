// The capture of every received byte to a file, as the 记录 menu offers it: started and stopped
// by the user, raw (the bytes as they came) or as the area shows them (hexadecimal groups in
// hexadecimal mode; text without its zero bytes), in a new file of the save folder named like
// saved files ("Cap" and the time). While it runs it is among the received chunks' consumers
// (raw) or the display's shown copy, and the status strip shows its file and size. A file that
// cannot be written stops it and says why, in the strip and in a box; the port and the area go
// on.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QDateTime>
#include <QFileDevice>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QStatusBar>
#include <QString>
#include <functional>
#include <memory>

#include "ui/kit/setting_binders.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/kit/traffic.h"
#include "ui/receive/capture/capture_feed.h"
#include "ui/receive/capture/capture_file.h"
#include "ui/receive/capture/file_state.h"
#include "ui/receive/receive_display.h"

namespace ui {

// Makes a capture's file, new and open, in Folder, named after At; Raw: the raw form's (".bin"),
// else the shown form's (".txt"). Name: its name, also on failure; Reason: why not.
using CaptureFileOpener = std::function<std::unique_ptr<QFileDevice>(
    const QString& Folder, const QDateTime& At, bool Raw, QString& Name, QString& Reason)>;

// The file named "Cap" and the time, with -1, -2, ... when that name is taken.
std::unique_ptr<QFileDevice> OpenStampedCaptureFile(const QString& Folder, const QDateTime& At,
                                                    bool Raw, QString& Name, QString& Reason);

// What the capture asks of the window.
struct CaptureWindow {
  std::function<QString()> SaveFolder;  // as the save folder's box shows it
  std::function<QDateTime()> Clock;     // the time that names the file
  CaptureFileOpener OpenFile = OpenStampedCaptureFile;
  // The window's boxes: a message with its caption and icon, and the error box.
  MessageBoxCall MessageBox;
  std::function<void(const QString& Text)> ErrorBox;
};

class Capture : public QObject {
  Q_OBJECT

 public:
  // Adds its items to Menu (start, stop, the two forms) and its label to Strip when it first
  // has something to say.
  Capture(SettingsStore& Settings, QMenu& Menu, QStatusBar& Strip, ReceivedConsumers& Received,
          ReceiveDisplay& Display, CaptureWindow Window, QObject* Parent);
  ~Capture() override;

  // A capture under way is stopped first; a file that cannot be made is told in the error box.
  void Start();
  void Stop();
  bool Active() const { return file_.Active(); }
  QString FileName() const { return file_.FileName(); }

 private:
  bool Raw() const { return forms_.Chosen() == 0; }
  // Out of the consumers and the display's copy: nothing more reaches the file.
  void Leave();
  void TellFailure(const QString& Name, const QString& Reason, qint64 Unsaved);
  // The stop item and the strip's label follow the capture.
  void ShowState();

  ReceivedConsumers& received_;
  ReceiveDisplay& display_;
  CaptureWindow window_;
  CaptureFile file_;
  CaptureFeed feed_{file_};  // among the consumers while a capture runs
  QAction startAction_;
  QAction stopAction_;
  ChoiceItems forms_;  // the form of the next capture: raw bytes, or as shown
  FileState state_;    // the strip's label, and why the last capture stopped by itself
};

}  // namespace ui
