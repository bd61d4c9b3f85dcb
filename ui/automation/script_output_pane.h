// The scripts' own output window, "脚本输出": what a script prints, when it started and how it
// ended (an error with its file, line and traceback), and a button that stops it. A window of
// its own beside the main window, so that the stored window keeps its size; shown when a script
// starts.
//
// Threads: main thread only.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace ui {

class ScriptOutputPane : public QWidget {
  Q_OBJECT

 public:
  // Lines kept; the oldest go first.
  static constexpr int kMostLines = 10000;

  explicit ScriptOutputPane(QWidget& Window);

  void AppendLine(const QString& Line);
  // The state beside the stop button, and whether there is a script to stop.
  void ShowState(const QString& State, bool Running);
  QString Text() const { return text_.toPlainText(); }

 signals:
  void StopClicked();

 private:
  QPlainTextEdit text_;
  QLabel state_;
  QPushButton stop_;
  QPushButton clear_;
};

}  // namespace ui
