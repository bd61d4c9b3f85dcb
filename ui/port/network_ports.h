// The network ports the user keeps: 端口 → 添加网络端口… (a dialog for the address and a name)
// and 端口 → 移除网络端口 (a submenu of the entries). The entries are kept in the settings under
// "network-ports/entries" (network_port_entries.h) and are listed in the port box after the
// local ports (the window hands them to LivePorts on EntriesChanged). The port held open, or
// waited for, cannot be removed while it is.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/kit/settings/settings_store.h"
#include "ui/port/network_port_dialog.h"
#include "ui/port/network_port_entries.h"

namespace ui {

class NetworkPorts : public QObject {
  Q_OBJECT

 public:
  // The entries a settings file keeps, read without the settings store (the command line's
  // --list, which makes no window); none when the file cannot be read.
  static NetworkPortEntries KeptIn(const QString& SettingsFile);

  // The items go first in PortMenu; the dialog is Window's. HeldPort: the port the window holds
  // (open, or waited for), empty when none.
  NetworkPorts(QMenu& PortMenu, SettingsStore& Settings, QWidget& Window,
               std::function<QString()> HeldPort, QObject* parent);
  ~NetworkPorts() override;

  const NetworkPortEntries& Entries() const { return entries_; }

  // Opens the add dialog (the menu item's).
  void OpenDialog();
  // Adds an entry as the dialog does: the problem with the address, or empty once it is kept.
  QString Add(const QString& Address, const QString& Name);
  // Removes the entry of Address (unless the window holds it).
  void Remove(const QString& Address);

  QAction& AddItem() { return addAction_; }
  QMenu& RemoveMenu() { return removeMenu_; }

 signals:
  void EntriesChanged();
  // An entry was added through the dialog: the box chooses it.
  void Added(const QString& Address);

 private:
  void Keep();
  void FillRemoveMenu();

  SettingsStore& settings_;
  QWidget& window_;
  std::function<QString()> heldPort_;
  NetworkPortEntries entries_;
  QAction addAction_;
  QMenu removeMenu_;
  QAction separator_;
  std::unique_ptr<NetworkPortDialog> dialog_;  // made when first opened
};

}  // namespace ui
