// The dialog where the user keeps the quick sends: the list on the left (the first nine go with
// Ctrl+1 to Ctrl+9, in this order), the chosen command's name, content and kind on the right,
// and buttons to add, remove, move, send, and write to or read from a file. Every change is
// told at once (ListChanged), so the window keeps and offers the list as it stands.
//
// Threads: main thread only.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "ui/send/quick_sends.h"

namespace ui {

class QuickSendDialog : public QDialog {
  Q_OBJECT

 public:
  explicit QuickSendDialog(QuickSendList List, QWidget* parent);

  const QuickSendList& List() const { return list_; }

  // Where the file goes and comes from: the chosen name, or empty when the user cancels. Tests
  // put their own choice here.
  std::function<QString()> ChooseExportFile;
  std::function<QString()> ChooseImportFile;

  // The controls, public as the window's are, so that tests reach them.
  QListWidget Items;
  QLineEdit NameEdit;
  QPlainTextEdit ContentEdit;
  QCheckBox HexBox;
  QPushButton AddButton;
  QPushButton RemoveButton;
  QPushButton UpButton;
  QPushButton DownButton;
  QPushButton SendButton;
  QPushButton ImportButton;
  QPushButton ExportButton;
  QPushButton CloseButton;

  void Add();
  void Remove();
  void Move(int step);
  void Import();
  void Export();

 signals:
  void ListChanged();
  void SendRequested(int Index);

 private:
  void ShowList(int chosen);
  void ShowChosen();
  void TakeEdits();
  static QString ItemText(const QuickSend& item, int row);

  QuickSendList list_;
  bool showing_ = false;  // the fields are being filled, not edited
};

}  // namespace ui
