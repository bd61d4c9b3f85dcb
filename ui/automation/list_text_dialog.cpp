// Threads: see list_text_dialog.h.
#include "ui/automation/list_text_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

#include "ui/kit/files/list_file.h"
#include "ui/kit/words.h"
#include "ui/send/quick_sends.h"

namespace ui {

// Edits a list as plain text, knowing it only through the form's functions: text gives the present
// list, apply replaces it and append adds to it. Apply hands over the whole editor text, Import
// the text of a file, and both then fill the editor again from the list. Export writes the list
// itself. Problems from Apply show in a label inside the dialog, those from files in message
// boxes.
ListTextDialog::ListTextDialog(ListTextForm Form, QWidget* parent)
    : QDialog(parent),
      Note(this),
      TextEdit(this),
      Problems(this),
      ApplyButton(Words::tr("应用"), this),
      ImportButton(Words::tr("导入…"), this),
      ExportButton(Words::tr("导出…"), this),
      CloseButton(Words::tr("关闭"), this),
      form_(std::move(Form)) {
  setWindowTitle(form_.kind);
  Note.setText(form_.note);
  Note.setWordWrap(true);
  Note.setTextInteractionFlags(Qt::TextSelectableByMouse);
  TextEdit.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  TextEdit.setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab has to type a tab character here, since tabs separate the fields of a line; it must not
  // move the focus.
  TextEdit.setTabChangesFocus(false);
  Problems.setWordWrap(true);
  Problems.setStyleSheet(QStringLiteral("color: #b00000"));
  Problems.hide();
  auto* buttons = new QHBoxLayout;  // owned by the layout below
  for (QPushButton* button : {&ApplyButton, &ImportButton, &ExportButton})
    buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(&CloseButton);
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  layout->addWidget(&Note);
  layout->addWidget(&TextEdit, 1);
  layout->addWidget(&Problems);
  layout->addLayout(buttons);
  resize(720, 420);
  connect(&ApplyButton, &QPushButton::clicked, this, &ListTextDialog::Apply);
  connect(&ImportButton, &QPushButton::clicked, this, &ListTextDialog::Import);
  connect(&ExportButton, &QPushButton::clicked, this, &ListTextDialog::Export);
  connect(&CloseButton, &QPushButton::clicked, this, &QDialog::close);
  ChooseExportFile = [this] {
    return QFileDialog::getSaveFileName(this, Words::tr("导出%1").arg(form_.kind), QString(),
                                        Words::tr("文本文件 (*.txt);;所有文件 (*)"));
  };
  ChooseImportFile = [this] {
    return QFileDialog::getOpenFileName(this, Words::tr("导入%1").arg(form_.kind), QString(),
                                        Words::tr("文本文件 (*.txt);;所有文件 (*)"));
  };
  Refresh();
}

void ListTextDialog::Refresh() {
  // Replaces the whole text, so edits not yet applied are lost, along with the editor's undo
  // history.
  TextEdit.setPlainText(form_.text());
  Problems.hide();
}

bool ListTextDialog::Apply() {
  const QStringList bad = form_.apply(TextEdit.toPlainText());
  if (bad.isEmpty()) {
    Refresh();  // as the list now reads back
    return true;
  }
  // The editor is not refilled on this path, so the user's text stays and the listed lines can be
  // corrected in it.
  Problems.setText(
      Words::tr("有 %1 行无法读取，未应用：\n%2").arg(bad.size()).arg(BadLinesText(bad)));
  Problems.show();
  return false;
}

void ListTextDialog::Import() {
  const QString title = Words::tr("导入%1").arg(form_.kind);
  const QString name = ChooseImportFile();
  // A cancelled file dialog returns an empty name.
  if (name.isEmpty()) return;
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    QMessageBox::warning(this, title,
                         Words::tr("无法打开文件 %1：%2").arg(name, file.errorString()));
    return;
  }
  const ListFileText read = ReadListFile(file, form_.kind);
  // A refused file stops here, before append, so the list stays as it was.
  if (!read.refused.isEmpty()) {
    QMessageBox::warning(this, title, Words::tr("文件 %1 无法导入。%2").arg(name, read.refused));
    return;
  }
  qsizetype taken = 0;
  const QStringList bad = form_.append(read.text, taken);
  // Needed even when some lines were bad, because the readable ones may have joined the list
  // already. With two bad lines and eight good ones, taken is 8 and the message below gives both
  // numbers; with taken 0 it says that the file could not be imported.
  Refresh();
  if (bad.isEmpty()) return;
  const QString lines = BadLinesText(bad);
  QMessageBox::warning(this, title,
                       taken == 0 ? Words::tr("文件 %1 无法导入。\n%2").arg(name, lines)
                                  : Words::tr("文件 %1 中有 %2 行无法导入，其余 %3 项已导入。\n%4")
                                        .arg(name)
                                        .arg(bad.size())
                                        .arg(taken)
                                        .arg(lines));
}

void ListTextDialog::Export() {
  const QString name = ChooseExportFile();
  if (name.isEmpty()) return;
  QFile file(name);
  // Taken from the list, not from the editor, so edits not yet applied are not in the file.
  const QByteArray text = form_.text().toUtf8();
  // The size compared is in UTF-8 bytes, as write returns bytes, not characters. QFile buffers
  // what it is given, so flush is what brings an error such as a full disk to light while it can
  // still be reported.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() ||
      !file.flush()) {
    QMessageBox::warning(this, Words::tr("导出%1").arg(form_.kind),
                         Words::tr("无法写入文件 %1：%2").arg(name, file.errorString()));
  }
}

}  // namespace ui
