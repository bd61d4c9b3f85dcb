// The 日志设置… dialog: the log's settings in one form, with the name the pattern gives now shown
// as it is typed. It opens modal to the window and hands the settings over when the user takes
// them (Taken); cancelled, it changes nothing.
//
// Threads: main thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <functional>

#include "ui/kit/files/folder_picker.h"
#include "ui/log/log_settings.h"

namespace ui {

class LogDialog : public QDialog {
  Q_OBJECT

 public:
  // SaveFolder: where the files go while the folder is left empty; Port: the port the example
  // name is shown for; Picker: the folder picker behind the folder's button.
  LogDialog(const LogSettings& Log, QString SaveFolder, QString Port, FolderDialog Picker,
            QWidget* Parent);

  LogSettings Settings() const;

 signals:
  void Taken(const LogSettings& Log);

 private:
  void ShowExample();
  void PickFolder();

  QString saveFolder_;
  QString port_;
  FolderDialog picker_;
  QCheckBox startWithPort_;
  QLineEdit folder_;
  QLineEdit pattern_;
  QLabel example_;
  QSpinBox maxMegabytes_;
  QCheckBox atMidnight_;
  QComboBox form_;
  QSpinBox keepFiles_;
  QSpinBox keepDays_;
};

}  // namespace ui
