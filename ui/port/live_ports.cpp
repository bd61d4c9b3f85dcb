// The live port list: the port box follows ports as they come and go. The system's port watch
// (platform/port_watch.h) wakes the window only when something changed; a burst of changes (a
// USB adapter brings its node, its links and its access rights one after the other) is read
// once, a short while after the last. Opening the drop-down reads the list as well.
//
// The chosen port stays chosen while others come and go. The chosen port that goes away, open,
// waited for or closed, stays in the box, chosen and marked, until the user picks another or it
// comes back: Open goes to the device the user picked, or fails, never to another.
// Threads: see frm_main.h.
#include <chrono>

#include "ui/window/frm_main.h"
#include "ui/port/port_description.h"
#include "ui/port/serial_ports.h"

namespace ui {
namespace {

// Long enough to gather one device's burst of events, short against a user's glance.
constexpr std::chrono::milliseconds kPortListDelay(150);

// Where the name goes among the sorted names, after its equals.
qsizetype SortedPlace(const QStringList& Sorted, const QString& Name) {
  qsizetype place = 0;
  while (place < Sorted.size() && QString::compare(Sorted[place], Name, Qt::CaseInsensitive) <= 0)
    ++place;
  return place;
}

}  // namespace

void TFrmMain::WatchPorts() {
  PortListDelay.setSingleShot(true);
  PortListDelay.setInterval(kPortListDelay);
  connect(&PortListDelay, &QTimer::timeout, this, &TFrmMain::RefreshPortList);
  PortPopupFilter.Watch(ComboBox1);
  RefreshPortList();  // the start's list again, now with what each port is

  PortWatcher = std::make_unique<platform::PortWatch>(PortListSource);
  const int descriptor = PortWatcher->Descriptor();
  if (descriptor < 0) return;  // the window's device-change messages tell (nativeEvent)
  PortWatchNotifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
  connect(PortWatchNotifier.get(), &QSocketNotifier::activated, this, [this] {
    if (PortWatcher->TakeChanges()) PortsMayHaveChanged();
  });
}

void TFrmMain::PortsMayHaveChanged() {
  PortListDelay.start();  // a change within the delay starts it again
}

platform::PortIdentity TFrmMain::Describe(const QString& Name) const {
  return PortDescriber(PortListSource, Name.toLocal8Bit().toStdString());
}

void TFrmMain::RefreshPortList() {
  const std::optional<std::vector<std::string>> names = platform::ListPortNames(PortListSource);
  if (!names) return;  // a list that cannot be read leaves the box as it was
  const QStringList listed = SortedPortNames(*names);
  const QString chosen = ComboBox1.currentText();

  if (!chosen.isEmpty() && !listed.contains(chosen) && VanishedPort != chosen) {
    VanishedPort = chosen;
    VanishedPortDescription = ComboBox1.currentData(kPortDescriptionRole).toString();
  }
  if (listed.contains(VanishedPort)) VanishedPort.clear();

  QStringList items = listed;
  qsizetype vanishedAt = -1;
  if (!VanishedPort.isEmpty()) {
    vanishedAt = SortedPlace(items, VanishedPort);
    items.insert(vanishedAt, VanishedPort);
  }
  ComboBox1.clear();
  ComboBox1.addItems(items);
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QString description = i == vanishedAt ? VanishedDescription(VanishedPortDescription)
                                                : PortDescription(Describe(items[i]));
    ComboBox1.setItemData(int(i), description, kPortDescriptionRole);
  }

  // The chosen port stays (listed, or marked); with none chosen yet the first is, as at start.
  const qsizetype index = items.indexOf(chosen);
  ComboBox1.setCurrentIndex(index >= 0 ? int(index) : 0);
  if (PortState == TPortState::Closed && ComboBox1.currentText() != chosen) ComboBox1Change();
  if (PortState == TPortState::Waiting) ReconnectIfBack();
}

void TFrmMain::ForgetVanishedPort() {
  if (VanishedPort.isEmpty() || ComboBox1.currentText() == VanishedPort) return;
  const int index = ComboBox1.findText(VanishedPort, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  VanishedPort.clear();
  if (index >= 0) ComboBox1.removeItem(index);
}

}  // namespace ui
