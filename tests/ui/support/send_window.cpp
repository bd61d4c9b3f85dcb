/*
 * Sets up windows for the send tests and collects what their device received. Windows made by one
 * SendWindow share its settings file, so a later one starts with what an earlier one kept unless
 * ForgetSettings comes between. The two waiting functions run the event loop in short turns, which
 * lets the window go on sending, and give up at the deadline.
 */
#include "tests/ui/support/send_window.h"

#include <QElapsedTimer>
#include <QFile>
#include <string_view>

namespace ui_test {
namespace {

// Generous: a loaded two-core machine may be slow, and Wine's serial relay slower still.
#ifdef Q_OS_WIN
constexpr int kDeadlineMs = 60000;
#else
constexpr int kDeadlineMs = 20000;
#endif
// Text no test sends, so that its first appearance is the end of what came before.
constexpr std::string_view kMarker = "\x01<end of test data>\x02";

}  // namespace

SendWindow::SendWindow() {
  ports_.MakeFolder("sys/class/tty");
  ports_.MakeFolder("dev");
}

std::unique_ptr<ui::TFrmMain> SendWindow::Make(const std::string& portPath,
                                               ui::TFrmMainPlatform platform) const {
  platform.PortListSource = ports_.PathText();
  platform.SettingsFile = SettingsFile();
  auto window = std::make_unique<ui::TFrmMain>(std::move(platform));
  window->ComboBox1.addItem(QString::fromStdString(portPath));
  // Index 0 is the port just added only because the port tree is empty.
  window->ComboBox1.setCurrentIndex(0);
  window->ComboBox1Change();
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get(), 5000)) qWarning("window not active");
  return window;
}

// A port that fails to open gives only a warning; the caller still gets the window.
std::unique_ptr<ui::TFrmMain> SendWindow::MakeOpen(const std::string& portPath) const {
  auto window = Make(portPath);
  QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
  if (!window->Comm1->PortOpen()) qWarning("port did not open: %s", portPath.c_str());
  return window;
}

QString SendWindow::SettingsFile() const {
  return ports_.Path() + QStringLiteral("/settings.ini");
}

void SendWindow::ForgetSettings() const {
  QFile::remove(SettingsFile());
}

// At the deadline this returns what has come, perhaps less than size; it can also be more, as
// nothing is cut off.
std::string ReceivedWhenAtLeast(const DrainedDevice& device, std::size_t size) {
  QElapsedTimer clock;
  clock.start();
  while (device.ReceivedSize() < size && clock.elapsed() < kDeadlineMs)
    QTest::qWait(5);
  return device.Received();
}

// The marker is sent behind the test's data, so its arrival shows that the data before it is
// complete. The device's buffer is never emptied and the first marker found counts, so this works
// once per device.
std::string ReceivedBeforeMarker(ui::TFrmMain& window, const DrainedDevice& device) {
  if (!window.Comm1->SendData(kMarker.data(), kMarker.size())) return "(marker refused)";
  QElapsedTimer clock;
  clock.start();
  std::string received = device.Received();
  while (received.find(kMarker) == std::string::npos && clock.elapsed() < kDeadlineMs) {
    QTest::qWait(5);
    // The whole text is searched afresh each time, since a marker may arrive split over two reads.
    received = device.Received();
  }
  const std::size_t marker = received.find(kMarker);
  if (marker == std::string::npos) return "(marker never came)";
  return received.substr(0, marker);
}

}  // namespace ui_test
