// Reconnecting after an unplug: the 端口 menu's "自动重连" (on at first, kept between runs).
// When the open port is lost because its device went away (platform::IsDeviceGone: the
// failure, and whether the port list still names the port), the window keeps the port's
// settings and waits (TPortState::Waiting); when the port watch shows the device back, under
// its name or (found by its USB serial number or its /dev/serial/by-id link) under a new one,
// the port opens again with the same settings. A device that is listed but will not open, or
// hangs up as soon as it opens, is tried again after growing pauses (ReconnectBackoff) for as
// long as the user waits, and the status line counts the tries. Nothing polls while the port
// is not listed. A loss that waiting would not mend (access taken away, a driver's error)
// closes the port as before. Threads: see frm_main.h.
#include <QMenuBar>
#include <chrono>

#include "platform/open_problem.h"
#include "ui/window/frm_main.h"
#include "ui/port/port_description.h"
#include "ui/port/serial_ports.h"

namespace ui {
namespace {

const QString kAutoReconnect = QStringLiteral("port/auto-reconnect");

// An open that lasted longer than the longest pause had a working device: the next loss starts
// the pauses from the shortest again. A shorter one goes on from where its wait had come to.
constexpr std::chrono::milliseconds kSteadyOpen(5000);

}  // namespace

void TFrmMain::BuildPortMenu() {

  AutoReconnectAction.setObjectName(QStringLiteral("AutoReconnectAction"));
  AutoReconnectAction.setText(QStringLiteral("自动重连"));
  AutoReconnectAction.setCheckable(true);
  AutoReconnectAction.setChecked(Settings.Value(kAutoReconnect, true).toBool());
  connect(&AutoReconnectAction, &QAction::toggled, this, [this](bool On) {
    Settings.SetValue(kAutoReconnect, On);
    Settings.Sync();
  });
  Menus.Port->addAction(&AutoReconnectAction);

  ReopenRetry.setSingleShot(true);
  connect(&ReopenRetry, &QTimer::timeout, this, &TFrmMain::TryReconnect);
}

bool TFrmMain::WaitForDevice(const std::optional<platform::Outcome>& Reason) {
  if (!AutoReconnectAction.isChecked() || !Reason) return false;
  if (!platform::IsDeviceGone(*Reason, IsListed(ComboBox1.currentText()))) return false;
  if (!OpenedFor.isValid() || OpenedFor.hasExpired(kSteadyOpen.count())) Reconnect.Reset();
  SetPortState(TPortState::Waiting);
  // A file the loss cut short is told as such, and not resumed on the next open.
  FileSending.Stop();
  // Not at once: the device that was lost may still be listed a moment, or hang up at every
  // open. The list read next stops the try if the port is not listed.
  ReopenRetry.start(Reconnect.NextPause());
  RefreshPortList();
  return true;
}

bool TFrmMain::IsListed(const QString& Name) const {
  const std::optional<std::vector<std::string>> names = platform::ListPortNames(PortListSource);
  // A list that cannot be read tells nothing: the failure alone decides.
  return !names || SortedPortNames(*names).contains(Name);
}

void TFrmMain::ReconnectIfBack() {
  if (ReturnedPort(ListedPorts()).isEmpty()) {
    ReopenRetry.stop();  // the port watch tells when it is back
    return;
  }
  // A try that is due goes as planned; a port that has just come back is tried at once.
  if (!ReopenRetry.isActive()) TryReconnect();
}

QStringList TFrmMain::ListedPorts() const {
  QStringList listed;
  for (int i = 0; i < ComboBox1.count(); ++i) {
    if (ComboBox1.itemText(i) != VanishedPort) listed.append(ComboBox1.itemText(i));
  }
  return listed;
}

QString TFrmMain::ReturnedPort(const QStringList& Listed) const {
  const QString name = ComboBox1.currentText();
  if (Listed.contains(name)) return name;
  if (OpenIdentity == platform::PortIdentity{}) return {};
  for (const QString& other : Listed) {
    if (SameDevice(OpenIdentity, Describe(other))) return other;
  }
  return {};
}

void TFrmMain::TryReconnect() {
  if (PortState != TPortState::Waiting) return;
  const QString port = ReturnedPort(ListedPorts());
  if (port.isEmpty()) return;
  if (port != ComboBox1.currentText()) {
    ComboBox1.setCurrentIndex(
        ComboBox1.findText(port, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    ForgetVanishedPort();
  }
  Comm1->SetCommName(port.toLocal8Bit().toStdString());
  try {
    Comm1->OpenPort();
  } catch (const serial::ECommsError&) {
    // Told as a failed open below.
  }
  Reconnect.CountTry();
  if (!Comm1->PortOpen()) {
    ReopenRetry.start(Reconnect.NextPause());
    UpdateStatus();  // the count of tries
    return;
  }
  ++OpenNumber;
  OpenedFor.start();
  LineInEffect.reset();
  OpenIdentity = Describe(port);
  SetPortState(TPortState::Open);
  CheckLineSettingsTaken();
}

}  // namespace ui
