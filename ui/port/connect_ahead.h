// Connecting a network port without holding up the window. A connection takes up to
// NetworkDevice::kConnectTimeout (5 s: the name's lookup and each of its addresses), and Comm1's
// OpenPort, which the window calls on the main thread, would wait that long with the window
// frozen. So the window asks here first: the port's device is opened on a thread of its own,
// with a box that says so and offers 取消 (for the user's open; reconnecting shows none), and
// once it is there Connected is sent and the window calls Comm1->OpenPort as for any port; the
// opener Comm1 was made with (Routed) hands it the device made ahead, or the failure met. A
// cancelled attempt is given up: its thread ends by itself within the time-out, and the
// connection it may still make is closed at once.
//
// Threads: the main thread owns everything here. Each attempt's thread calls the opener and
// writes only its attempt's result, which the main thread reads after the thread posted to it
// (the post orders the two); the threads are joined as their attempts end, and when the object
// goes.
#pragma once

#include <QObject>
#include <QProgressDialog>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/serial_device.h"
#include "serial/comm.h"

namespace ui {

class ConnectAhead : public QObject {
  Q_OBJECT

 public:
  using Opener = std::function<platform::OpenResult(std::string_view PortName)>;

  // The platform to make Comm1 with: its opener takes the device made ahead for the port it
  // opens, when there is one, and opens as Platform's would otherwise. Connecting is used only
  // at opens, so it may be made after Comm1.
  static serial::TCommPlatform Routed(serial::TCommPlatform Platform, ConnectAhead& Connecting);

  // Open: how a device is opened (the platform's opener, the one Routed wraps). The box is
  // Window's.
  ConnectAhead(Opener Open, QWidget& Window, QObject* parent);
  ~ConnectAhead() override;

  // For a network port's name, starts connecting it and returns true (Connected or Cancelled
  // follows); false for any other name, which opens at once. WithBox: show the box with 取消.
  bool Start(const QString& Name, bool WithBox);
  // The attempt under way is given up, without Cancelled.
  void Abandon();
  bool Underway() const { return current_ != nullptr; }
  // The device made ahead for Name, or the failure met, taken by Comm1's open; nothing when
  // none waits for that name.
  std::optional<platform::OpenResult> Take(std::string_view Name);

 signals:
  // The attempt for Name has ended: open the port now (it fails there when the connection did).
  void Connected(const QString& Name);
  // The user cancelled the attempt for Name.
  void Cancelled(const QString& Name);

 private:
  struct Attempt;
  void Ended(const std::shared_ptr<Attempt>& Done);
  void CloseBox();

  Opener open_;
  QWidget& window_;
  std::vector<std::shared_ptr<Attempt>> attempts_;  // every attempt whose thread is not joined
  std::shared_ptr<Attempt> current_;                // the one the window waits for
  std::shared_ptr<Attempt> ready_;                  // ended, for Comm1's open to take
  std::unique_ptr<QProgressDialog> box_;
};

}  // namespace ui
