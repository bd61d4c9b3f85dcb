// What the status strip and the boxes say of a file being written from the traffic (a capture,
// the log): the file and its size while it is written, and why it stopped when it failed.
//
// Threads: main thread only.
#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QStatusBar>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace ui {

using MessageBoxCall =
    std::function<void(const QString& Text, const QString& Caption, QMessageBox::Icon Icon)>;

// The strip's label: "<Word> <file name>：<size>" while a file is written, else why the last
// one stopped by itself, else nothing (hidden). It joins the strip's row when first shown, as
// the others do.
class FileState {
 public:
  // Word: what writes ("捕获"); Box: the window's message box.
  FileState(QStatusBar& Strip, const QString& ObjectName, QString Word, MessageBoxCall Box);

  // FileName empty: no file is written; the failure, if any, shows.
  void Show(const QString& FileName, qint64 Size);
  // Writing began anew: the last failure is forgotten.
  void Began() { failure_.clear(); }
  // Writing Name stopped for Reason: shown in the strip, and told in a warning box after this
  // turn of the event loop (the failure can come from inside the received-data event), with
  // Lost (a sentence, or nothing) and that the port goes on.
  void Failed(QObject& Context, const QString& Name, const QString& Reason, const QString& Lost);

 private:
  QStatusBar& strip_;
  QLabel label_;  // the strip's child
  bool inRow_ = false;
  QString word_;
  MessageBoxCall box_;
  QString failure_;
};

}  // namespace ui
