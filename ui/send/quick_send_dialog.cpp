/*
 * Edits its own copy of the quick sends, list_, and applies each change at once, with no accept or
 * cancel step. Row n of Items stands for list_[n]: adding, removing, moving and importing change
 * list_ first, rebuild the rows through ShowList, then emit ListChanged. ShowChosen copies the
 * chosen command into the fields and TakeEdits copies the fields back into it; showing_ keeps the
 * first from setting off the second. Sending is left to whoever listens to SendRequested, which
 * carries only a row number, so a listener with its own copy must have taken the last ListChanged
 * for that number to fit.
 */
#include "ui/send/quick_send_dialog.h"
#include "ui/kit/words.h"

#include <QBoxLayout>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>
#include <utility>

namespace ui {
namespace {

QString FileFilter() {
  return Words::tr("快捷发送 (*.txt);;所有文件 (*)");
}

}  // namespace

// The controls are members and also children of the dialog. They are destroyed before the QDialog
// base and take themselves off its child list then, so Qt does not delete them a second time.
QuickSendDialog::QuickSendDialog(QuickSendList List, QWidget* parent)
    : QDialog(parent),
      Items(this),
      NameEdit(this),
      ContentEdit(this),
      HexBox(Words::tr("十六进制"), this),
      AddButton(Words::tr("添加"), this),
      RemoveButton(Words::tr("删除"), this),
      UpButton(Words::tr("上移"), this),
      DownButton(Words::tr("下移"), this),
      SendButton(Words::tr("发送"), this),
      ImportButton(Words::tr("导入…"), this),
      ExportButton(Words::tr("导出…"), this),
      CloseButton(Words::tr("关闭"), this),
      list_(std::move(List)) {
  setWindowTitle(Words::tr("快捷发送"));
  setObjectName(QStringLiteral("QuickSendDialog"));
  ContentEdit.setTabChangesFocus(true);
  ContentEdit.setPlaceholderText(Words::tr("文本，或十六进制如 01 03 00 00 00 0A"));
  // The layouts nest, and a layout deletes the layouts inside it: they belong to the dialog's
  // tree, not to members.
  auto* columns = new QHBoxLayout(this);
  auto* fields = new QFormLayout;
  auto* buttons = new QVBoxLayout;
  columns->addWidget(&Items, 1);
  columns->addLayout(fields, 2);
  columns->addLayout(buttons);
  fields->addRow(Words::tr("名称"), &NameEdit);
  fields->addRow(Words::tr("内容"), &ContentEdit);
  fields->addRow(QString(), &HexBox);
  for (QPushButton* button : {&AddButton, &RemoveButton, &UpButton, &DownButton, &SendButton,
                              &ImportButton, &ExportButton, &CloseButton})
    buttons->addWidget(button);
  // Index 5 is just after the five list buttons, so the stretch pushes import, export and close to
  // the bottom. A button added before them in the loop above moves this index.
  buttons->insertStretch(5);
  resize(640, 320);

  connect(&Items, &QListWidget::currentRowChanged, this, &QuickSendDialog::ShowChosen);
  connect(&Items, &QListWidget::itemDoubleClicked, this,
          [this] { emit SendRequested(Items.currentRow()); });
  connect(&NameEdit, &QLineEdit::textChanged, this, &QuickSendDialog::TakeEdits);
  connect(&ContentEdit, &QPlainTextEdit::textChanged, this, &QuickSendDialog::TakeEdits);
  connect(&HexBox, &QCheckBox::toggled, this, &QuickSendDialog::TakeEdits);
  connect(&AddButton, &QPushButton::clicked, this, &QuickSendDialog::Add);
  connect(&RemoveButton, &QPushButton::clicked, this, &QuickSendDialog::Remove);
  connect(&UpButton, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(&DownButton, &QPushButton::clicked, this, [this] { Move(1); });
  connect(&SendButton, &QPushButton::clicked, this,
          [this] { emit SendRequested(Items.currentRow()); });
  connect(&ImportButton, &QPushButton::clicked, this, &QuickSendDialog::Import);
  connect(&ExportButton, &QPushButton::clicked, this, &QuickSendDialog::Export);
  connect(&CloseButton, &QPushButton::clicked, this, &QDialog::close);

  ChooseExportFile = [this] {
    return QFileDialog::getSaveFileName(this, Words::tr("导出快捷发送"), QString(), FileFilter());
  };
  ChooseImportFile = [this] {
    return QFileDialog::getOpenFileName(this, Words::tr("导入快捷发送"), QString(), FileFilter());
  };
  // Comes after the connections and fills the fields and button states for the first time; -1
  // means no row is chosen.
  ShowList(list_.empty() ? -1 : 0);
}

QString QuickSendDialog::ItemText(const QuickSend& item, int row) {
  // Row 0 shows Ctrl+1 and row 8 Ctrl+9; later rows get eight spaces, as many characters as
  // "Ctrl+1  ".
  QString text = row < 9 ? QStringLiteral("Ctrl+%1  ").arg(row + 1) : QStringLiteral("        ");
  text += item.name;
  if (item.hex) text += QStringLiteral("  [HEX]");
  return text;
}

void QuickSendDialog::ShowList(int chosen) {
  // Clearing the list can change the current row and so call ShowChosen while rows and list_
  // disagree; the flag makes it return at once.
  showing_ = true;
  Items.clear();
  for (std::size_t row = 0; row < list_.size(); ++row)
    Items.addItem(ItemText(list_[row], int(row)));
  showing_ = false;
  Items.setCurrentRow(chosen);
  // setCurrentRow signals only when the row changes. With an emptied list it stays at -1, and
  // without this call the fields would keep the removed command's text.
  ShowChosen();
}

void QuickSendDialog::ShowChosen() {
  if (showing_) return;
  const int row = Items.currentRow();
  const bool chosen = row >= 0 && row < int(list_.size());
  // Each setter below can signal a change. Without the flag, setting the name would run TakeEdits,
  // which would write the previous command's content, still in ContentEdit, into the newly chosen
  // one.
  showing_ = true;
  NameEdit.setText(chosen ? list_[std::size_t(row)].name : QString());
  ContentEdit.setPlainText(chosen ? list_[std::size_t(row)].content : QString());
  HexBox.setChecked(chosen && list_[std::size_t(row)].hex);
  showing_ = false;
  for (QWidget* control : std::initializer_list<QWidget*>{&NameEdit, &ContentEdit, &HexBox,
                                                          &RemoveButton, &SendButton})
    control->setEnabled(chosen);
  UpButton.setEnabled(chosen && row > 0);
  DownButton.setEnabled(chosen && row + 1 < int(list_.size()));
}

void QuickSendDialog::TakeEdits() {
  const int row = Items.currentRow();
  if (showing_ || row < 0 || row >= int(list_.size())) return;
  QuickSend& item = list_[std::size_t(row)];
  item.name = NameEdit.text();
  item.content = ContentEdit.toPlainText();
  item.hex = HexBox.isChecked();
  // Only this row's text is replaced. Going through ShowList would refill the fields and move the
  // caret at each typed letter.
  Items.item(row)->setText(ItemText(item, row));
  emit ListChanged();
}

void QuickSendDialog::Add() {
  // The number is taken before the command is added: with three in the list, the new one is named
  // with 4.
  list_.push_back({Words::tr("命令 %1").arg(list_.size() + 1), QString(), false});
  ShowList(int(list_.size()) - 1);
  NameEdit.setFocus();
  NameEdit.selectAll();
  emit ListChanged();
}

void QuickSendDialog::Remove() {
  const int row = Items.currentRow();
  if (row < 0 || row >= int(list_.size())) return;
  list_.erase(list_.begin() + row);
  // The command that moves up into the gap is chosen, or the new last one: removing row 2 of 3
  // gives min(2, 1) = 1, and removing the only command gives -1, no choice.
  ShowList(std::min(row, int(list_.size()) - 1));
  emit ListChanged();
}

void QuickSendDialog::Move(int step) {
  const int row = Items.currentRow();
  const int to = row + step;
  // With no row chosen, row is -1 and a step of 1 would give 0, a valid target, so row needs its
  // own test.
  if (row < 0 || to < 0 || to >= int(list_.size())) return;
  std::swap(list_[std::size_t(row)], list_[std::size_t(to)]);
  // Rebuilding the rows also renews the Ctrl+digit labels, which go by position, and keeps the
  // moved command chosen.
  ShowList(to);
  emit ListChanged();
}

void QuickSendDialog::Import() {
  const QString name = ChooseImportFile();
  if (name.isEmpty()) return;
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    QMessageBox::warning(this, Words::tr("导入快捷发送"),
                         Words::tr("无法打开文件 %1：%2").arg(name, file.errorString()));
    return;
  }
  const QuickSendFile read = ReadQuickSendFile(file);
  if (!read.refused.isEmpty()) {
    QMessageBox::warning(this, Words::tr("导入快捷发送"),
                         Words::tr("文件 %1 无法导入。%2").arg(name, read.refused));
    return;
  }
  if (!read.badLines.isEmpty()) {
    const QString lines = BadLinesText(read.badLines);
    QMessageBox::warning(this, Words::tr("导入快捷发送"),
                         read.list.empty()
                             ? Words::tr("文件 %1 无法导入。\n%2").arg(name, lines)
                             : Words::tr("文件 %1 中有 %2 行无法导入，其余 %3 条命令已导入。\n%4")
                                   .arg(name)
                                   .arg(read.badLines.size())
                                   .arg(read.list.size())
                                   .arg(lines));
  }
  // A file without usable commands leaves the list and the choice as they were, and no ListChanged
  // goes out.
  if (read.list.empty()) return;
  // Added after the commands there are: importing never loses what the user kept.
  const int first = int(list_.size());
  list_.insert(list_.end(), read.list.begin(), read.list.end());
  // Chooses the first imported command: with three there before, that is row 3.
  ShowList(first);
  emit ListChanged();
}

void QuickSendDialog::Export() {
  const QString name = ChooseExportFile();
  if (name.isEmpty()) return;
  QFile file(name);
  const QByteArray text = QuickSendsToText(list_).toUtf8();
  // The order matters: nothing is written unless the file opened. write counts bytes, hence the
  // comparison with the UTF-8 array's size, and QFile buffers, so an error such as a full disk may
  // show only at flush.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() ||
      !file.flush()) {
    QMessageBox::warning(this, Words::tr("导出快捷发送"),
                         Words::tr("无法写入文件 %1：%2").arg(name, file.errorString()));
  }
}

}  // namespace ui
