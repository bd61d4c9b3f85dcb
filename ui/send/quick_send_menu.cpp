// Threads: see quick_send_menu.h.
#include "ui/send/quick_send_menu.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QTimer>
#include <utility>

#include "ui/kit/files/stamped_file.h"
#include "ui/kit/words.h"

namespace ui {
namespace {

const QString kQuickSends = QStringLiteral("send/quick");

}  // namespace

QuickSendMenu::QuickSendMenu(QMenu& Menu, SettingsStore& Settings, QWidget& Window,
                             SendCommand Send, Warn Warning)
    : QObject(&Window),
      settings_(Settings),
      window_(Window),
      send_(std::move(Send)),
      warn_(std::move(Warning)),
      manageAction_(this) {
  // A list with lines that do not read back (edited by hand) keeps the lines that do; the text
  // as it was is first kept aside, since the next change writes the list over it.
  const QString stored = settings_.Value(kQuickSends).toString();
  QStringList badLines;
  list_ = QuickSendsFromText(stored, &badLines);
  if (!badLines.isEmpty()) KeepUnreadAside(stored, badLines);
  if (!Menu.isEmpty()) Menu.addSeparator();
  menu_ = Menu.addMenu(Words::tr("快捷发送"));
  menu_->setObjectName(QStringLiteral("QuickSendMenu"));
  manageAction_.setText(Words::tr("管理快捷发送…"));
  manageAction_.setObjectName(QStringLiteral("ManageQuickSends"));
  connect(&manageAction_, &QAction::triggered, this, &QuickSendMenu::OpenDialog);
  Menu.addAction(&manageAction_);
  FillMenu();
}

void QuickSendMenu::FillMenu() {
  menu_->clear();  // deletes the items it made
  for (std::size_t index = 0; index < list_.size(); ++index) {
    // An ampersand in a name is shown, not taken as an Alt letter.
    QString title = list_[index].name;
    title.replace(u'&', QStringLiteral("&&"));
    QAction* item = menu_->addAction(title, this, [this, index] { Send(int(index)); });
    item->setObjectName(QStringLiteral("QuickSend %1").arg(index + 1));
    if (index < 9) item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + int(index))));
  }
  if (list_.empty()) menu_->addAction(Words::tr("（无）"))->setEnabled(false);
}

void QuickSendMenu::Send(int Index) {
  if (Index < 0 || std::size_t(Index) >= list_.size()) return;
  send_(list_[std::size_t(Index)]);
}

void QuickSendMenu::OpenDialog() {
  if (!dialog_) {
    dialog_ = std::make_unique<QuickSendDialog>(list_, &window_);
    connect(dialog_.get(), &QuickSendDialog::ListChanged, this, &QuickSendMenu::KeepList);
    connect(dialog_.get(), &QuickSendDialog::SendRequested, this, &QuickSendMenu::Send);
  }
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

void QuickSendMenu::KeepList() {
  list_ = dialog_->List();
  FillMenu();
  if (heldBack_) return;  // the stored text could not be kept aside: it stays
  settings_.SetValue(kQuickSends, QuickSendsToText(list_));
  settings_.Sync();
}

void QuickSendMenu::KeepUnreadAside(const QString& Stored, const QStringList& BadLines) {
  // Beside the settings file, in the file form, so that the user can mend it and import it.
  QFile aside;
  QString reason;
  const QByteArray text = Stored.toUtf8();
  const bool opened = OpenStampedFile(aside, QFileInfo(settings_.File()).absolutePath() + u'/',
                                      QStringLiteral("quick-sends.damaged-"),
                                      QDateTime::currentDateTime(), QStringLiteral(".txt"), reason);
  const bool kept = opened && aside.write(text) == text.size() && aside.flush();
  if (opened && !kept) {
    reason = aside.errorString();
    aside.remove();  // a part written is no copy
  }
  heldBack_ = !kept;
  QString message = Words::tr("快捷发送列表中有 %1 行无法读取，已保留其余 %2 条。\n%3\n")
                        .arg(BadLines.size())
                        .arg(list_.size())
                        .arg(BadLinesText(BadLines));
  if (kept) {
    message += Words::tr(" 原列表已另存为：%1").arg(QDir::toNativeSeparators(aside.fileName()));
  } else {
    message +=
        Words::tr(" 原列表无法另存（%1），本次对快捷发送的修改不会保存，以免覆盖它。").arg(reason);
  }
  // Told once the window is up, not in the middle of building it.
  QTimer::singleShot(0, this, [this, message] { warn_(message); });
}

}  // namespace ui
