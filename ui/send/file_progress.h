// The file under way, in the status strip: how much of it has gone out, the time left at the
// line's rate, and a cancel (the link in the label, and an item of the 发送 menu). The strip
// is looked at a few times a second while a file is sent, not for each piece. When the strip is
// short, the file's name gives way (elided in the middle, whole in the tooltip): the window's
// fitting of the strip gives the label its width (ShowIn) by the widths it claims (WidthWith);
// the figures and the cancel stay whole.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QStatusBar>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <functional>

#include "serial/comm.h"
#include "ui/send/file_sender.h"

namespace ui {

class FileProgress : public QObject {
 public:
  // Menu: where the cancel goes, after a separator. Window: the label's parent until it first
  // shows, and this object's. Strip: where the label shows. Files: the files under way, sent
  // through Comm. FitStrip: asks for the strip to be shared again, once the label shows.
  FileProgress(QMenu& Menu, QWidget& Window, QStatusBar& Strip, FileSender& Files,
               serial::TComm& Comm, std::function<void()> FitStrip);

  // Shows the file under way as it is now (hidden when there is none); then a few times a
  // second while there is one.
  void Show();
  // Gives up the files under way and drops what of them waits in the send queue.
  void Cancel();

  QLabel& Label() { return label_; }
  // How wide the label is with so many characters of the name (an ellipsis alone at 0).
  int WidthWith(int NameCharacters) const;
  // Shown in Width: the name elided in the middle, the figures and the cancel whole.
  void ShowIn(int Width);

 private:
  // The label's text with the file's name shown as Name.
  QString Text(const QString& Name) const;

  QStatusBar& strip_;
  FileSender& files_;
  serial::TComm& comm_;
  std::function<void()> fitStrip_;
  QLabel label_;
  QTimer frame_;  // runs while a file is sent
  QAction cancelAction_;
  // What the label shows of the file under way: its path and name, and its figures as text.
  struct Figures {
    QString path;
    QString name;
    QString sent;
    QString total;
    QString left;
    std::size_t filesAfter = 0;
  } shown_;
};

}  // namespace ui
