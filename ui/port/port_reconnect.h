// Reconnecting after an unplug: the 端口 menu's "自动重连" (on at first, kept between runs).
// When the open port is lost because its device went away (platform::IsDeviceGone: the
// failure, and whether the port list still names the port), the window keeps the port's
// settings and waits; when the port list shows the device back, under its name or (found by its
// USB serial number or its /dev/serial/by-id link) under a new one, the window is told to open
// it again with the same settings. A device that is listed but will not open, or hangs up as
// soon as it opens, is tried again after growing pauses (ReconnectBackoff) for as long as the
// user waits, and the tries are counted for the status line. Nothing is tried while the port is
// not listed. A loss that waiting would not mend (access taken away, a driver's error) is left
// to the window, which closes the port as before.
//
// A network port (rfc2217://, tcp://) is never in the machine's list: its connection lost
// (closed by the server, reset, a peer keep-alive found dead) is what makes it gone, and it
// counts as back whenever the box lists it, so it is tried after each pause. Its reopen
// connects on a thread (connect_ahead.h) and answers later: a try under way is ended by Opened
// or TryFailed, and no other try starts meanwhile.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/outcome.h"
#include "platform/port_identity.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/port/port_list.h"
#include "ui/port/reconnect_backoff.h"

namespace ui {

class PortReconnect : public QObject {
  Q_OBJECT

 public:
  // A monotonic time; tests give their own.
  using Clock = std::function<std::chrono::milliseconds()>;
  static Clock SteadyClock();

  // The 自动重连 item goes into PortMenu, kept in Settings. Reopen opens the port again under
  // the name given, with the settings it had, and tells Opened when it opened; its answer is
  // whether it opened, or nothing when the try goes on (then Opened or TryFailed ends it).
  using Reopener = std::function<std::optional<bool>(const QString& Name)>;
  PortReconnect(QMenu& PortMenu, SettingsStore& Settings, const PortList& Ports, Reopener Reopen,
                QObject* parent, Clock Now = SteadyClock());

  // The port opened under Name: the port held from now on, and what it is. An open of the
  // user's starts the count of tries afresh; one of Reopen's, while waiting, goes on with it.
  void Opened(const QString& Name);
  // The held port's open ended for Reason (nothing: no reason known). True when the window is
  // to wait for the device: WaitStarted has then been sent, and the first try is planned.
  bool WaitsAfter(const std::optional<platform::Outcome>& Reason);
  // The user ends the wait.
  void EndWait();
  // After the port list was read: the device that is back is tried (at once, unless a try is
  // planned already); one that is not listed is not tried until it is.
  void ListChanged();
  // The planned try, made now (the retry timer's): when the device is listed, under its name or
  // another, it is opened again; when that fails, the next try is planned after a longer pause.
  void TryNow();
  // The try that went on (Reopen answered nothing) did not open: the next is planned.
  void TryFailed();

  bool Waiting() const { return waiting_; }
  // The tries of this wait, for the status line.
  int Tries() const { return backoff_.Tries(); }
  // The pause after which the planned try is made; nothing while none is planned.
  std::optional<std::chrono::milliseconds> PlannedTry() const;
  // The port held: the one open, and after its loss the one waited for.
  const QString& HeldPort() const { return heldPort_; }
  // Why the held port's last open ended (while waiting: the loss waited out).
  const std::optional<platform::Outcome>& LossReason() const { return lossReason_; }

 signals:
  // A wait begins: the window shows it, and ends what the loss cut short. Sent before the first
  // try is planned, so that no try comes while the window is at it.
  void WaitStarted();

 private:
  // The name the held device is listed under now; empty when it is not listed.
  QString ReturnedPort() const;
  void PlanTry();

  const PortList& ports_;
  Reopener reopen_;
  Clock now_;
  QAction autoReconnectAction_;
  ReconnectBackoff backoff_;  // the tries of the wait, and their pauses
  QTimer retry_;              // the next of them
  bool waiting_ = false;
  bool tryUnderway_ = false;  // Reopen answered nothing yet
  std::optional<platform::Outcome> lossReason_;
  QString heldPort_;
  platform::PortIdentity heldIdentity_;                // taken while the port was there
  std::optional<std::chrono::milliseconds> openedAt_;  // the last open's time, on now_
};

}  // namespace ui
