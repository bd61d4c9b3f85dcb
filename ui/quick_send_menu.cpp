// The quick sends in the 发送 menu: a submenu with the commands (the first nine on Ctrl+1 to
// Ctrl+9) and the dialog where the user keeps them. The list is kept with the other added
// options, as the text of its file form (quick_sends.h).
// Threads: see frm_main.h.
#include <QMenu>

#include "ui/conversions/code_page.h"
#include "ui/frm_main.h"

namespace ui {
namespace {

const QString kQuickSends = QStringLiteral("send/quick");

}  // namespace

void TFrmMain::BuildQuickSends() {
  // A list that does not read back (edited by hand) is left out, not half taken.
  QuickSends = QuickSendsFromText(Settings.Value(kQuickSends).toString());
  QuickSendMenu = SendMenu->addMenu(QStringLiteral("快捷发送"));
  QuickSendMenu->setObjectName(QStringLiteral("QuickSendMenu"));
  ManageQuickSendsAction.setText(QStringLiteral("管理快捷发送…"));
  ManageQuickSendsAction.setObjectName(QStringLiteral("ManageQuickSends"));
  connect(&ManageQuickSendsAction, &QAction::triggered, this, &TFrmMain::OpenQuickSends);
  SendMenu->addAction(&ManageQuickSendsAction);
  ShowQuickSends();
}

void TFrmMain::ShowQuickSends() {
  QuickSendMenu->clear();  // deletes the items it made
  for (std::size_t index = 0; index < QuickSends.size(); ++index) {
    // An ampersand in a name is shown, not taken as an Alt letter.
    QString title = QuickSends[index].name;
    title.replace(u'&', QStringLiteral("&&"));
    QAction* item = QuickSendMenu->addAction(title, this, [this, index] { SendQuick(int(index)); });
    item->setObjectName(QStringLiteral("QuickSend %1").arg(index + 1));
    if (index < 9) item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + int(index))));
  }
  if (QuickSends.empty()) QuickSendMenu->addAction(QStringLiteral("（无）"))->setEnabled(false);
}

void TFrmMain::SendQuick(int Index) {
  if (Index < 0 || std::size_t(Index) >= QuickSends.size()) return;
  const QuickSend& item = QuickSends[std::size_t(Index)];
  // As from the send area: in the code page, each line break as CR LF.
  SendText(SendOutput(SendTextBytes(item.content, Encoding), item.hex));
}

void TFrmMain::OpenQuickSends() {
  if (!QuickSendWindow) {
    QuickSendWindow = std::make_unique<QuickSendDialog>(QuickSends, this);
    connect(QuickSendWindow.get(), &QuickSendDialog::ListChanged, this, &TFrmMain::KeepQuickSends);
    connect(QuickSendWindow.get(), &QuickSendDialog::SendRequested, this, &TFrmMain::SendQuick);
  }
  QuickSendWindow->show();
  QuickSendWindow->raise();
  QuickSendWindow->activateWindow();
}

void TFrmMain::KeepQuickSends() {
  QuickSends = QuickSendWindow->List();
  ShowQuickSends();
  Settings.SetValue(kQuickSends, QuickSendsToText(QuickSends));
  Settings.Sync();
}

}  // namespace ui
