// The live port list: the port box follows ports as they come and go. The system's port watch
// (platform/port_watch.h) tells only when something changed; a burst of changes (a USB adapter
// brings its node, its links and its access rights one after the other) is read once, a short
// while after the last. Opening the drop-down reads the list as well. Beside each name the box
// shows what the port is.
//
// The chosen port stays chosen while others come and go. The chosen port that goes away, open,
// waited for or closed, stays in the box, chosen and marked "（已拔出）" (the missing choice),
// until another is chosen or it comes back: Open goes to the device the user picked, or fails,
// never to another.
//
// After the machine's ports come the ports added by name (the network ports the user keeps),
// in their order, each with its name beside it; they are listed as long as they are added.
//
// Threads: main thread only.
#pragma once

#include <QComboBox>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/port_identity.h"
#include "platform/port_watch.h"
#include "ui/port/network_port_entries.h"
#include "ui/port/port_combo_box.h"
#include "ui/port/port_list.h"

namespace ui {

class LivePorts : public QObject, public PortList {
  Q_OBJECT

 public:
  // What a port of the listing source is (platform::DescribePort, or a test's script).
  using Describer =
      std::function<platform::PortIdentity(const std::string& Source, const std::string& Name)>;

  // Watches the ports that the listing Source names (platform/port_listing.h) for Box. The box
  // is read into only by Refresh: the first is the window's, once the box holds its start list.
  LivePorts(QComboBox& Box, std::string Source, Describer Describe, QObject* parent);

  const std::string& Source() const { return source_; }

  // Reads the list into the box: the chosen port stays (listed, or marked); with none chosen
  // the first is. A list that cannot be read leaves the box as it was.
  void Refresh();
  // The system told of a change (Windows' device-change messages): read a moment later, once
  // for a burst.
  void MayHaveChanged();
  // Another port was chosen: the missing choice leaves the box.
  void ForgetMissingChoice();
  // Chooses the listed port Name in the box (the missing choice then leaves it).
  void Choose(const QString& Name);
  // The ports listed after the machine's from the next Refresh on. One that is no longer
  // there and was chosen leaves the box, unmarked: it was removed, not unplugged.
  void SetAddedPorts(NetworkPortEntries Added);
  // Chooses the port the user named at start (the command line), listed or not: one the list
  // does not name then stays in the box, after the listed ports and described as Description,
  // for the whole run.
  void Give(const QString& Name, const QString& Description);

  QStringList Listed() const override;
  std::optional<bool> ListsNow(const QString& Name) const override;
  platform::PortIdentity Describe(const QString& Name) const override;

 signals:
  // The list was read into the box.
  void ListRead();
  // The box's choice is another after a read (none was chosen before); sent before ListRead.
  void ChoiceMoved();

 private:
  QComboBox& box_;
  std::string source_;
  Describer describe_;
  NetworkPortEntries added_;
  // The chosen port the list no longer names, and what the box said of it while it was there.
  QString missingChoice_;
  QString missingChoiceDescription_;
  // The port named at start (see Give), and what the box says of it while the list does not
  // name it.
  QString given_;
  QString givenDescription_;
  QTimer delay_;                    // one read for a burst of changes
  PopupOpeningFilter popupFilter_;  // the drop-down reads the list first
  std::unique_ptr<platform::PortWatch> watch_;
  std::unique_ptr<QSocketNotifier> watchNotifier_;  // after watch_: goes first
};

}  // namespace ui
