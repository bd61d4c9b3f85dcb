// The quick sends in the 发送 menu: a submenu with the commands (the first nine on Ctrl+1 to
// Ctrl+9) and the dialog where the user keeps them. The list is kept with the other added
// options, as the text of its file form (quick_sends.h); a stored text with lines that do not
// read is kept aside in a file before anything writes over it.
// Threads: see frm_main.h.
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include "ui/kit/conversions/code_page.h"
#include "ui/kit/files/stamped_file.h"
#include "ui/window/frm_main.h"

namespace ui {
namespace {

const QString kQuickSends = QStringLiteral("send/quick");

}  // namespace

void TFrmMain::BuildQuickSends() {
  // A list with lines that do not read back (edited by hand) keeps the lines that do; the text
  // as it was is first kept aside, since the next change writes the list over it.
  const QString stored = Settings.Value(kQuickSends).toString();
  QStringList badLines;
  QuickSends = QuickSendsFromText(stored, &badLines);
  if (!badLines.isEmpty()) KeepUnreadQuickSends(stored, badLines);
  QuickSendMenu = Menus.Send->addMenu(QStringLiteral("快捷发送"));
  QuickSendMenu->setObjectName(QStringLiteral("QuickSendMenu"));
  ManageQuickSendsAction.setText(QStringLiteral("管理快捷发送…"));
  ManageQuickSendsAction.setObjectName(QStringLiteral("ManageQuickSends"));
  connect(&ManageQuickSendsAction, &QAction::triggered, this, &TFrmMain::OpenQuickSends);
  Menus.Send->addAction(&ManageQuickSendsAction);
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
  SendText(SendOutput(SendTextBytes(item.content, ViewFeature.Encoding()), item.hex));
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
  if (QuickSendsHeldBack) return;  // the stored text could not be kept aside: it stays
  Settings.SetValue(kQuickSends, QuickSendsToText(QuickSends));
  Settings.Sync();
}

void TFrmMain::KeepUnreadQuickSends(const QString& Stored, const QStringList& BadLines) {
  // Beside the settings file, in the file form, so that the user can mend it and import it.
  QFile aside;
  QString reason;
  const QByteArray text = Stored.toUtf8();
  const bool opened = OpenStampedFile(aside, QFileInfo(Settings.File()).absolutePath() + u'/',
                                      QStringLiteral("quick-sends.damaged-"),
                                      QDateTime::currentDateTime(), QStringLiteral(".txt"), reason);
  const bool kept = opened && aside.write(text) == text.size() && aside.flush();
  if (opened && !kept) {
    reason = aside.errorString();
    aside.remove();  // a part written is no copy
  }
  QuickSendsHeldBack = !kept;
  QString message = QStringLiteral("快捷发送列表中有 %1 行无法读取，已保留其余 %2 条。\n%3\n")
                        .arg(BadLines.size())
                        .arg(QuickSends.size())
                        .arg(BadLinesText(BadLines));
  if (kept) {
    message +=
        QStringLiteral(" 原列表已另存为：%1").arg(QDir::toNativeSeparators(aside.fileName()));
  } else {
    message += QStringLiteral(" 原列表无法另存（%1），本次对快捷发送的修改不会保存，以免覆盖它。")
                   .arg(reason);
  }
  // Told once the window is up, not in the middle of building it.
  QTimer::singleShot(0, this, [this, message] {
    MessageBox(message, QStringLiteral("警告"), QMessageBox::Warning);
  });
}

}  // namespace ui
