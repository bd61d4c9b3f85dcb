// Draws the window receiving an ESP-IDF-like coloured log from a pseudo-terminal device and
// saves the picture (docs/ansi-colours.png; tools/screenshot-ansi-colours.sh runs it on Xvfb).
//   ui_ansi_colours_picture out.png
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "tests/ui/support/receive_window.h"

namespace {

// Feeds a fixed coloured log through the pseudo-terminal into a real receiving window, waits until
// the window has counted it, and saves a grab of the window to the path given. The exit code is 2
// for a missing argument and 1 when the log does not arrive or the picture cannot be saved.
const char kLog[] =
    "\x1b[0;32mI (27) boot: ESP-IDF v5.1.2 2nd stage bootloader\x1b[0m\r\n"
    "\x1b[0;32mI (27) boot: compile time Jan  2 2025 03:04:05\x1b[0m\r\n"
    "\x1b[0;32mI (312) cpu_start: Starting scheduler on PRO CPU.\x1b[0m\r\n"
    "\x1b[0;32mI (330) wifi:wifi driver task: 3ffc1e4c, prio:23, stack:6656\x1b[0m\r\n"
    "\x1b[0;33mW (345) wifi: Password length matches WPA2 standards\x1b[0m\r\n"
    "\x1b[0;32mI (512) esp_netif_handlers: sta ip: 192.168.1.42, gw: 192.168.1.1\x1b[0m\r\n"
    "\x1b[0;31mE (1022) httpd: httpd_server_init: error in bind (112)\x1b[0m\r\n"
    "\x1b[0;33mW (1030) app: retrying in 5 s\x1b[0m\r\n"
    "\x1b[0;32mI (6030) app: server started on port 80\x1b[0m\r\n"
    "D (6031) app: heap free: 182344\r\n"
    "\x1b[1;36mshell>\x1b[0m \x1b[4mhelp\x1b[0m  \x1b[7m reverse \x1b[0m  "
    "\x1b[38;5;208m256 colours\x1b[0m  \x1b[38;2;120;40;200m24-bit\x1b[0m\r\n";

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir configuration;  // the switches as at first
  // Set before the application and the window exist, so that settings looked up under this
  // variable come from the empty folder and not from the user's own.
  qputenv("XDG_CONFIG_HOME", configuration.path().toUtf8());
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
    return 2;
  }
  ui_test::ReceivingWindow window;
  const std::string log(kLog);
  // The size includes the escape bytes, which count as received although they are not drawn as
  // text.
  if (!window.Device().WriteToSlave(log) ||
      !ui_test::ShowsRx(*window, static_cast<qint64>(log.size()))) {
    std::fprintf(stderr, "the log did not arrive\n");
    return 1;
  }
  // A matching count does not mean that the last lines are painted, so the event loop runs on
  // before the grab.
  QTest::qWait(500);  // the frames, the counters
  if (!window->grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
