#include "ui/port/live_ports.h"

#include <chrono>
#include <vector>

#include "platform/network_address.h"
#include "platform/port_listing.h"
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

int FindExactly(const QComboBox& Box, const QString& Name) {
  return Box.findText(Name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

}  // namespace

LivePorts::LivePorts(QComboBox& Box, std::string Source, Describer Describe, QObject* parent)
    : QObject(parent),
      box_(Box),
      source_(std::move(Source)),
      describe_(std::move(Describe)),
      popupFilter_([this] { Refresh(); }, this),
      watch_(std::make_unique<platform::PortWatch>(source_)) {
  delay_.setSingleShot(true);
  delay_.setInterval(kPortListDelay);
  connect(&delay_, &QTimer::timeout, this, &LivePorts::Refresh);
  popupFilter_.Watch(box_);

  const int descriptor = watch_->Descriptor();
  if (descriptor < 0) return;  // the window's device-change messages tell (MayHaveChanged)
  watchNotifier_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
  connect(watchNotifier_.get(), &QSocketNotifier::activated, this, [this] {
    if (watch_->TakeChanges()) MayHaveChanged();
  });
}

void LivePorts::MayHaveChanged() {
  delay_.start();  // a change within the delay starts it again
}

platform::PortIdentity LivePorts::Describe(const QString& Name) const {
  if (platform::IsNetworkPortName(Name.toStdString())) return {};  // no device of this machine
  return describe_(source_, Name.toLocal8Bit().toStdString());
}

std::optional<bool> LivePorts::ListsNow(const QString& Name) const {
  if (FindNetworkPort(added_, Name)) return true;
  const std::optional<std::vector<std::string>> names = platform::ListPortNames(source_);
  if (!names) return std::nullopt;
  return SortedPortNames(*names).contains(Name);
}

QStringList LivePorts::Listed() const {
  QStringList listed;
  for (int i = 0; i < box_.count(); ++i) {
    if (box_.itemText(i) != missingChoice_) listed.append(box_.itemText(i));
  }
  return listed;
}

void LivePorts::Refresh() {
  const std::optional<std::vector<std::string>> names = platform::ListPortNames(source_);
  if (!names) return;  // a list that cannot be read leaves the box as it was
  const QStringList listed = SortedPortNames(*names);
  QStringList addedNames;
  for (const NetworkPortEntry& entry : added_)
    if (!listed.contains(entry.address)) addedNames.append(entry.address);
  const QString chosen = box_.currentText();

  const bool chosenListed = listed.contains(chosen) || addedNames.contains(chosen);
  const bool chosenRemoved = platform::IsNetworkPortName(chosen.toStdString());
  if (!chosen.isEmpty() && !chosenListed && !chosenRemoved && missingChoice_ != chosen &&
      chosen != given_) {
    missingChoice_ = chosen;
    missingChoiceDescription_ = box_.currentData(kPortDescriptionRole).toString();
  }
  if (listed.contains(missingChoice_)) missingChoice_.clear();

  QStringList items = listed;
  qsizetype missingAt = -1;
  if (!missingChoice_.isEmpty()) {
    missingAt = SortedPlace(items, missingChoice_);
    items.insert(missingAt, missingChoice_);
  }
  const qsizetype firstAdded = items.size();
  items.append(addedNames);
  // The port named at start, where neither list holds it.
  qsizetype givenAt = -1;
  if (!given_.isEmpty() && !items.contains(given_)) {
    givenAt = items.size();
    items.append(given_);
  }
  box_.clear();
  box_.addItems(items);
  for (qsizetype i = 0; i < items.size(); ++i) {
    QString description;
    if (i == missingAt)
      description = MarkedMissing(missingChoiceDescription_);
    else if (i == givenAt)
      description = givenDescription_;
    else if (i >= firstAdded)
      description = FindNetworkPort(added_, items[i])->name;
    else
      description = PortDescription(Describe(items[i]));
    box_.setItemData(int(i), description, kPortDescriptionRole);
  }

  // The chosen port stays (listed, or marked); with none chosen yet the first is, as at start.
  const qsizetype index = items.indexOf(chosen);
  box_.setCurrentIndex(index >= 0 ? int(index) : 0);
  if (box_.currentText() != chosen) emit ChoiceMoved();
  emit ListRead();
}

void LivePorts::SetAddedPorts(NetworkPortEntries Added) {
  added_ = std::move(Added);
}

void LivePorts::ForgetMissingChoice() {
  if (missingChoice_.isEmpty() || box_.currentText() == missingChoice_) return;
  const int index = FindExactly(box_, missingChoice_);
  missingChoice_.clear();
  if (index >= 0) box_.removeItem(index);
}

void LivePorts::Give(const QString& Name, const QString& Description) {
  // A listed port is chosen as any other, and marked as any other when it goes away.
  if (ListsNow(Name) != true) {
    given_ = Name;
    givenDescription_ = Description;
  }
  Refresh();
  if (FindExactly(box_, Name) < 0) {  // a list that cannot be read left the box as it was
    box_.addItem(Name);
    box_.setItemData(box_.count() - 1, Description, kPortDescriptionRole);
  }
  Choose(Name);
}

void LivePorts::Choose(const QString& Name) {
  if (Name == box_.currentText()) return;
  box_.setCurrentIndex(FindExactly(box_, Name));
  ForgetMissingChoice();
}

}  // namespace ui
