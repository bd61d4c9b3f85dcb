// The quick sends in the 发送 menu: a submenu with the commands (the first nine on Ctrl+1 to
// Ctrl+9) and the dialog where the user keeps them. The list is kept with the other added
// options, as the text of its file form (quick_sends.h); a stored text with lines that do not
// read is kept aside in a file before anything writes over it, and the user is told.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/kit/settings/settings_store.h"
#include "ui/send/quick_send_dialog.h"
#include "ui/send/quick_sends.h"

namespace ui {

class QuickSendMenu : public QObject {
 public:
  // Puts the command on the line as the send area would send it.
  using SendCommand = std::function<void(const QuickSend& Command)>;
  // Tells the user a warning, in a box of the window.
  using Warn = std::function<void(const QString& Text)>;

  // Menu: where the submenu and the dialog's item go, after a separator. Window: the dialog's
  // parent, and this object's.
  QuickSendMenu(QMenu& Menu, SettingsStore& Settings, QWidget& Window, SendCommand Send,
                Warn Warning);

  // The command at Index (from 0) goes out; none there, nothing does.
  void Send(int Index);
  void OpenDialog();
  const QuickSendList& List() const { return list_; }

 private:
  void FillMenu();  // the submenu follows the list
  void KeepList();  // the dialog changed it
  // The stored list had lines that did not read: its text goes to a file beside the settings
  // (or, failing that, the stored list is never written in this run), and the user is told.
  void KeepUnreadAside(const QString& Stored, const QStringList& BadLines);

  SettingsStore& settings_;
  QWidget& window_;
  SendCommand send_;
  Warn warn_;
  QuickSendList list_;
  QMenu* menu_ = nullptr;  // the send menu's own
  QAction manageAction_;
  bool heldBack_ = false;                    // see KeepUnreadAside
  std::unique_ptr<QuickSendDialog> dialog_;  // made when first opened
};

}  // namespace ui
