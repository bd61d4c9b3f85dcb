/*
 * Builds the add-port form and runs its entry through the callback given at construction. OK leads
 * to TryAdd rather than straight to accept(), so the dialog closes only once the callback answers
 * with an empty string. Any other answer goes into the problem label, which stays until the user
 * edits the address or Clear runs. The dialog can be used for entry after entry, provided Clear is
 * called before each showing.
 */
#include "ui/port/network_port_dialog.h"
#include "ui/kit/words.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

// The controls are members and also children of the dialog. Members are destroyed before the
// QDialog base, and each leaves its parent as it goes, so Qt does not delete them a second time.
// The layouts are made with new and belong to the dialog.
NetworkPortDialog::NetworkPortDialog(
    std::function<QString(const QString& Address, const QString& Name)> Add, QWidget* parent)
    : QDialog(parent),
      AddressEdit(this),
      NameEdit(this),
      ProblemLabel(this),
      Buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
      add_(std::move(Add)) {
  setObjectName(QStringLiteral("NetworkPortDialog"));
  setWindowTitle(Words::tr("添加网络端口"));
  AddressEdit.setObjectName(QStringLiteral("AddressEdit"));
  AddressEdit.setPlaceholderText(QStringLiteral("rfc2217://192.168.1.20:7000"));
  AddressEdit.setToolTip(
      Words::tr("rfc2217://主机:端口：带线路设置的串口服务器（RFC 2217）\n"
                "tcp://主机:端口：原样收发字节的 TCP 连接\n"
                "主机可以是主机名、IPv4 地址，或写在方括号里的 IPv6 地址"));
  NameEdit.setObjectName(QStringLiteral("NameEdit"));
  NameEdit.setPlaceholderText(Words::tr("例如：机架 3 的开发板"));
  ProblemLabel.setObjectName(QStringLiteral("ProblemLabel"));
  ProblemLabel.setWordWrap(true);
  ProblemLabel.setStyleSheet(QStringLiteral("color: #b00000"));
  ProblemLabel.hide();
  Buttons.button(QDialogButtonBox::Ok)->setText(Words::tr("确定"));
  Buttons.button(QDialogButtonBox::Cancel)->setText(Words::tr("取消"));

  auto* fields = new QFormLayout;  // the dialog's layout owns it
  fields->addRow(Words::tr("地址："), &AddressEdit);
  fields->addRow(Words::tr("名称："), &NameEdit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(&ProblemLabel);
  layout->addWidget(&Buttons);
  setMinimumWidth(420);

  connect(&Buttons, &QDialogButtonBox::accepted, this, &NetworkPortDialog::TryAdd);
  connect(&Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // textEdited fires for the user's typing but not for clear() or setText(), which is why Clear
  // hides the label itself.
  connect(&AddressEdit, &QLineEdit::textEdited, &ProblemLabel, &QLabel::hide);
}

void NetworkPortDialog::Clear() {
  AddressEdit.clear();
  NameEdit.clear();
  ProblemLabel.clear();
  ProblemLabel.hide();
  AddressEdit.setFocus();
}

void NetworkPortDialog::TryAdd() {
  const QString problem = add_(AddressEdit.text(), NameEdit.text());
  if (problem.isEmpty()) {
    accept();
    return;
  }
  ProblemLabel.setText(problem);
  ProblemLabel.show();
  // Focus and selection go back to the address, so typing replaces the rejected one; the name is
  // left as typed.
  AddressEdit.setFocus();
  AddressEdit.selectAll();
}

}  // namespace ui
