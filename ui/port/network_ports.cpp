/*
 * Keeps the user's network ports in memory, in the settings and in two items of the port menu. The
 * list is read once at construction; after that Add and Remove change it and pass through Keep,
 * which writes it out and emits EntriesChanged. The add dialog is made on first use and calls Add,
 * while the remove submenu is rebuilt each time it is about to show. The heldPort_ callback is
 * asked at the moment of use, so the port in use is not remembered here.
 */
#include "ui/port/network_ports.h"

#include <QSettings>
#include "ui/kit/words.h"

namespace ui {
namespace {

const QString kEntries = QStringLiteral("network-ports/entries");

}  // namespace

// A file that does not exist is no error to QSettings; it just has no value, which reads as an
// empty list.
NetworkPortEntries NetworkPorts::KeptIn(const QString& SettingsFile) {
  const QSettings settings(SettingsFile, QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return {};
  return NetworkPortEntriesFromText(settings.value(kEntries).toString());
}

// removeMenu_ is a member but has PortMenu as its parent, so this object has to be destroyed
// before PortMenu is.
NetworkPorts::NetworkPorts(QMenu& PortMenu, SettingsStore& Settings, QWidget& Window,
                           std::function<QString()> HeldPort, QObject* parent)
    : QObject(parent),
      settings_(Settings),
      window_(Window),
      heldPort_(std::move(HeldPort)),
      entries_(NetworkPortEntriesFromText(Settings.Value(kEntries).toString())),
      addAction_(this),
      removeMenu_(&PortMenu),
      separator_(this) {
  addAction_.setObjectName(QStringLiteral("AddNetworkPortAction"));
  addAction_.setText(Words::tr("添加网络端口…"));
  removeMenu_.setObjectName(QStringLiteral("RemoveNetworkPortMenu"));
  removeMenu_.setTitle(Words::tr("移除网络端口"));
  separator_.setSeparator(true);
  // First in the menu, before what is there already.
  QAction* before = PortMenu.actions().isEmpty() ? nullptr : PortMenu.actions().first();
  // Inserting each before the same action keeps the order of the calls: add, remove, separator,
  // then the old items. In an empty menu the null pointer means append, and no separator is
  // needed.
  PortMenu.insertAction(before, &addAction_);
  PortMenu.insertMenu(before, &removeMenu_);
  if (before) PortMenu.insertAction(before, &separator_);
  removeMenu_.menuAction()->setEnabled(!entries_.empty());

  connect(&addAction_, &QAction::triggered, this, &NetworkPorts::OpenDialog);
  connect(&removeMenu_, &QMenu::aboutToShow, this, &NetworkPorts::FillRemoveMenu);
}

NetworkPorts::~NetworkPorts() = default;

void NetworkPorts::OpenDialog() {
  if (!dialog_) {
    dialog_ = std::make_unique<NetworkPortDialog>(
        [this](const QString& Address, const QString& Name) {
          const QString problem = Add(Address, Name);
          if (problem.isEmpty()) emit Added(CheckNetworkAddress(Address).address);
          return problem;
        },
        &window_);
    dialog_->setWindowModality(Qt::WindowModal);
  }
  dialog_->Clear();
  // open() returns at once; the outcome arrives through the callback above.
  dialog_->open();
}

QString NetworkPorts::Add(const QString& Address, const QString& Name) {
  const CheckedAddress checked = CheckNetworkAddress(Address);
  if (checked.address.isEmpty()) return checked.problem;
  if (const std::optional<NetworkPortEntry> kept = FindNetworkPort(entries_, checked.address)) {
    return kept->name.isEmpty() ? Words::tr("端口列表里已有这个地址")
                                : Words::tr("端口列表里已有这个地址：%1").arg(kept->name);
  }
  entries_.push_back({checked.address, Name.trimmed()});
  Keep();
  return {};
}

void NetworkPorts::Remove(const QString& Address) {
  // Checked here as well as in the menu, since Remove is public and can be called without it.
  if (Address == heldPort_()) return;
  const auto before = entries_.size();
  std::erase_if(entries_, [&](const NetworkPortEntry& entry) { return entry.address == Address; });
  // An unknown address causes no write and no signal.
  if (entries_.size() != before) Keep();
}

void NetworkPorts::Keep() {
  settings_.SetValue(kEntries, NetworkPortEntriesToText(entries_));
  removeMenu_.menuAction()->setEnabled(!entries_.empty());
  // Emitted last, so a listener finds the settings and the menu already up to date.
  emit EntriesChanged();
}

void NetworkPorts::FillRemoveMenu() {
  removeMenu_.clear();
  const QString held = heldPort_();
  for (const NetworkPortEntry& entry : entries_) {
    // The two-argument arg() fills both places in one pass, so a "%1" inside a user's name is left
    // alone.
    const QString text = entry.name.isEmpty()
                             ? entry.address
                             : QStringLiteral("%1  %2").arg(entry.address, entry.name);
    QAction* item = removeMenu_.addAction(text);  // the menu's own, until it is filled again
    item->setData(entry.address);
    if (entry.address == held) {
      item->setEnabled(false);
      item->setToolTip(Words::tr("端口打开时不能移除"));
    }
    // The address is captured by value because Remove erases the entry that the loop variable
    // refers to.
    connect(item, &QAction::triggered, this, [this, address = entry.address] { Remove(address); });
  }
}

}  // namespace ui
