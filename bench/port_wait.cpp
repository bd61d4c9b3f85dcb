// What watching the ports costs and how soon a device that came back is open again, through the
// whole window (offscreen). A pseudo-terminal linked into a scratch /dev tree is the device.
//
// - CPU share over the given seconds (getrusage, the whole process): idle with the port closed
//   and the port list watched, then waiting for a device that went away.
// - Return: from the moment the device's link is made again to the moment the window shows the
//   port open again, over the given rounds (each: the device goes, the window waits, it comes
//   back). This includes the port list's re-read delay of 150 ms, by design.
//
//   build/bench/port_wait [seconds [rounds]]     (defaults: 60, 20)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/process_figures.h"
#include "platform/serial_device.h"
#include "tests/support/pty_pair.h"
#include "ui/window/frm_main.h"

namespace {

using bench::ProcessCpuSeconds;

void RunFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until the window's status line starts with `prefix`; false after 10 s.
bool RunUntilStatus(ui::TFrmMain& window, const QString& prefix) {
  if (window.edStatus.text().startsWith(prefix)) return true;
  QEventLoop loop;
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  QObject::connect(&window.edStatus, &QLineEdit::textChanged, &loop, [&](const QString& text) {
    if (text.startsWith(prefix)) loop.quit();
  });
  loop.exec();
  return window.edStatus.text().startsWith(prefix);
}

class LinkedDevice {
 public:
  explicit LinkedDevice(std::string link) : link_(std::move(link)) {}
  void Plug() {
    pty_ = std::make_unique<test_support::PtyPair>();
    QFile::link(QString::fromStdString(pty_->slavePath()), QString::fromStdString(link_));
  }
  void Unplug() {
    pty_->CloseMaster();
    QFile::remove(QString::fromStdString(link_));
    pty_.reset();
  }

 private:
  std::string link_;
  std::unique_ptr<test_support::PtyPair> pty_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;

  QTemporaryDir tree;
  const std::string root = tree.path().toStdString();
  QDir(tree.path()).mkpath("sys/class/tty");
  QDir(tree.path()).mkpath("dev");
  LinkedDevice device(root + "/dev/ttyVA");
  device.Plug();

  ui::TFrmMainPlatform platform;
  platform.PortListSource = root;
  platform.SettingsFile = tree.path() + "/settings.ini";
  const std::string dev = root + "/dev/";
  platform.Comm.OpenDevice = [dev](std::string_view name) {
    return platform::OpenSerialDevice(dev + std::string(name));
  };
  ui::TFrmMain window(std::move(platform));
  window.show();
  RunFor(500);

  double before = ProcessCpuSeconds();
  RunFor(seconds * 1000);
  const double idle = ProcessCpuSeconds() - before;

  window.btnSwitchClick();
  if (!RunUntilStatus(window, " STATUS: ttyVA Opened")) return std::puts("did not open"), 1;
  device.Unplug();
  if (!RunUntilStatus(window, " STATUS: ttyVA 等待")) return std::puts("did not wait"), 1;
  RunFor(500);
  before = ProcessCpuSeconds();
  RunFor(seconds * 1000);
  const double waiting = ProcessCpuSeconds() - before;

  std::vector<double> returns;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer clock;
    clock.start();
    device.Plug();
    if (!RunUntilStatus(window, " STATUS: ttyVA Opened")) return std::puts("did not reopen"), 1;
    returns.push_back(double(clock.nsecsElapsed()) / 1e6);
    device.Unplug();
    if (!RunUntilStatus(window, " STATUS: ttyVA 等待")) return std::puts("did not wait"), 1;
    RunFor(300);
  }
  std::sort(returns.begin(), returns.end());

  std::printf("%-44s %10s\n", "state", "CPU");
  std::printf("%-44s %9.3f%%  (%.3f s in %d s)\n", "idle, port closed, list watched",
              100 * idle / seconds, idle, seconds);
  std::printf("%-44s %9.3f%%  (%.3f s in %d s)\n", "waiting for the device",
              100 * waiting / seconds, waiting, seconds);
  if (!returns.empty()) {
    std::printf("device back to port open, %d rounds: min %.1f ms, median %.1f ms, max %.1f ms\n",
                rounds, returns.front(), returns[returns.size() / 2], returns.back());
  }
  return 0;
}
