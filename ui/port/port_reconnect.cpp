#include "ui/port/port_reconnect.h"

#include "platform/network_address.h"
#include "platform/open_problem.h"
#include "ui/kit/setting_binders.h"
#include "ui/kit/words.h"
#include "ui/port/network_failure_text.h"
#include "ui/port/port_description.h"

namespace ui {
namespace {

using std::chrono::milliseconds;

const QString kAutoReconnect = QStringLiteral("port/auto-reconnect");

// An open that lasted longer than the longest pause had a working device: the next loss starts
// the pauses from the shortest again. A shorter one goes on from where its wait had come to.
constexpr milliseconds kSteadyOpen(5000);

}  // namespace

PortReconnect::Clock PortReconnect::SteadyClock() {
  return [] {
    return std::chrono::duration_cast<milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  };
}

PortReconnect::PortReconnect(QMenu& PortMenu, SettingsStore& Settings, const PortList& Ports,
                             Reopener Reopen, QObject* parent, Clock Now)
    : QObject(parent),
      ports_(Ports),
      reopen_(std::move(Reopen)),
      now_(std::move(Now)),
      autoReconnectAction_(this) {
  autoReconnectAction_.setObjectName(QStringLiteral("AutoReconnectAction"));
  autoReconnectAction_.setText(Words::tr("自动重连"));
  BindSwitch(autoReconnectAction_, Settings, kAutoReconnect, true);
  PortMenu.addAction(&autoReconnectAction_);

  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, &PortReconnect::TryNow);
}

void PortReconnect::Opened(const QString& Name) {
  if (!waiting_) backoff_.Reset();  // the user's open: a loss of it starts a wait of its own
  waiting_ = false;
  tryUnderway_ = false;
  retry_.stop();
  lossReason_.reset();
  heldPort_ = Name;
  heldIdentity_ = ports_.Describe(Name);
  openedAt_ = now_();
}

bool PortReconnect::WaitsAfter(const std::optional<platform::Outcome>& Reason) {
  lossReason_ = Reason;
  if (!autoReconnectAction_.isChecked() || !Reason) return false;
  if (platform::IsNetworkPortName(heldPort_.toStdString())) {
    if (!IsConnectionLost(*Reason)) return false;
  } else if (!platform::IsDeviceGone(*Reason, ports_.ListsNow(heldPort_).value_or(true))) {
    // A list that cannot be read tells nothing: the failure alone decides.
    return false;
  }
  if (!openedAt_ || now_() - *openedAt_ > kSteadyOpen) backoff_.Reset();
  waiting_ = true;
  emit WaitStarted();
  // Not at once: the device that was lost may still be listed a moment, or hang up at every
  // open. The list read next stops the try if the port is not listed. (The window may have
  // ended the wait already, or opened the port again, while it told of the loss.)
  if (waiting_) PlanTry();
  return true;
}

void PortReconnect::EndWait() {
  waiting_ = false;
  tryUnderway_ = false;
  retry_.stop();
}

void PortReconnect::ListChanged() {
  if (!waiting_ || tryUnderway_) return;
  if (ReturnedPort().isEmpty()) {
    retry_.stop();  // the port list tells when it is back
    return;
  }
  // A try that is due goes as planned; a port that has just come back is tried at once.
  if (!retry_.isActive()) TryNow();
}

void PortReconnect::TryNow() {
  if (!waiting_ || tryUnderway_) return;
  const QString port = ReturnedPort();
  if (port.isEmpty()) return;
  backoff_.CountTry();
  const std::optional<bool> opened = reopen_(port);
  if (!opened) {
    tryUnderway_ = waiting_;  // unless it was ended while at it
    return;
  }
  if (!*opened) PlanTry();
}

void PortReconnect::TryFailed() {
  if (!tryUnderway_) return;
  tryUnderway_ = false;
  if (waiting_) PlanTry();
}

std::optional<milliseconds> PortReconnect::PlannedTry() const {
  if (!retry_.isActive()) return std::nullopt;
  return retry_.intervalAsDuration();
}

QString PortReconnect::ReturnedPort() const {
  const QStringList listed = ports_.Listed();
  if (listed.contains(heldPort_)) return heldPort_;
  if (heldIdentity_ == platform::PortIdentity{}) return {};
  for (const QString& other : listed) {
    if (SameDevice(heldIdentity_, ports_.Describe(other))) return other;
  }
  return {};
}

void PortReconnect::PlanTry() {
  retry_.start(backoff_.NextPause());
}

}  // namespace ui
