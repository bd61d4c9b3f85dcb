// The sequences (sequence.h) as the 自动 menu offers them: 序列… opens the dialog that edits,
// imports and exports the list (kept under "automation/sequences", in its file form), the 运行序列
// submenu starts one (the first nine on Ctrl+Shift+1 to Ctrl+Shift+9), and 停止序列 stops the one
// under way. While one runs, the status strip shows its name, its step and its round and a stop
// button; when it ends the strip says how, and a sequence that could not go on (a wait that timed
// out, the port closed) is also told in a box, naming the step.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QStatusBar>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/automation/list_text_dialog.h"
#include "ui/automation/sequence.h"
#include "ui/automation/sequence_runner.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/kit/traffic.h"

namespace ui {

class Sequences : public QObject {
 public:
  // Menu: where the items go. Window: the dialog's parent, and this object's. Warn: a box of
  // the window.
  Sequences(SettingsStore& Settings, QMenu& Menu, QStatusBar& Strip, QWidget& Window,
            ReceivedConsumers& Received, SequenceCalls Calls,
            std::function<void(const QString& Text)> Warn);

  const SequenceList& List() const { return list_; }
  // The list becomes List, kept; a sequence under way runs on as it was started.
  void SetList(SequenceList List);
  // Starts the sequence at Index (from 0); none there, nothing starts.
  void Start(int Index);
  void Stop() { runner_.Stop(); }
  const SequenceRunner& Runner() const { return runner_; }
  void OpenDialog();
  ListTextDialog* Dialog() const { return dialog_.get(); }

  // The strip's part: what runs or how it ended, and the stop button.
  QWidget StripPart;
  QLabel StateLabel;
  QToolButton StopButton;

 private:
  void FillMenu();
  void ShowProgress();
  void Ended(SequenceEnd How, const QString& Why);

  SettingsStore& settings_;
  QStatusBar& strip_;
  QWidget& window_;
  std::function<void(const QString&)> warn_;
  SequenceList list_;
  SequenceRunner runner_;
  QAction dialogAction_;
  QMenu* runMenu_ = nullptr;  // the automation menu's own
  QAction stopAction_;
  std::unique_ptr<ListTextDialog> dialog_;  // made when first opened
};

}  // namespace ui
