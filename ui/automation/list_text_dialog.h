// The dialog where the user keeps an automation list (the answer rules, the sequences) in its
// file form, one item a line (list_file.h), as the file would hold it: the text to edit, a note
// of its form, and buttons to apply it, to read a file (its items are added after the list's) or
// to write one, and to close. A text with lines that do not read is not applied: they are told by
// number under it, and the list stays as it was.
//
// Threads: main thread only.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>

namespace ui {

// What the dialog asks of the list it shows.
struct ListTextForm {
  QString kind;                   // the list's name in titles and messages ("应答规则")
  QString note;                   // the form, shown above the text
  std::function<QString()> text;  // the list as it is, in its file form
  // Takes a text as the whole list; the lines that do not read (nothing is taken then).
  std::function<QStringList(const QString& Text)> apply;
  // Adds the items of a file's text after the list's; the lines left out. Taken: how many were.
  std::function<QStringList(const QString& Text, qsizetype& Taken)> append;
};

class ListTextDialog : public QDialog {
  Q_OBJECT

 public:
  ListTextDialog(ListTextForm Form, QWidget* parent);

  // Where the file goes and comes from: the chosen name, or empty when the user cancels. Tests
  // put their own choice here.
  std::function<QString()> ChooseExportFile;
  std::function<QString()> ChooseImportFile;

  // Shows the list as it is now.
  void Refresh();
  // True when the text was taken; else the bad lines are shown.
  bool Apply();
  void Import();
  void Export();

  // The controls, public as the window's are, so that tests reach them.
  QLabel Note;
  QPlainTextEdit TextEdit;
  QLabel Problems;
  QPushButton ApplyButton;
  QPushButton ImportButton;
  QPushButton ExportButton;
  QPushButton CloseButton;

 private:
  ListTextForm form_;
};

}  // namespace ui
