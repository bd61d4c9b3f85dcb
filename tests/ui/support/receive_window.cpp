/*
 * Drives a real window from a test. The constructor picks the pseudo-terminal in the port box and
 * presses the switch, so a ReceivingWindow that exists began with an open port. Data then enters
 * by either of two ways: Receive calls the handler directly, while DeliverRead goes through the
 * notification queue. ShowsRx waits for the counter to catch up.
 */
#include "tests/ui/support/receive_window.h"

#include <QTest>
#include <stdexcept>

#include "serial/block_pool.h"
#include "serial/received_block.h"

namespace ui_test {

ReceivingWindow::ReceivingWindow(ui::TFrmMainPlatform platform) {
  ports_.MakeFolder("sys/class/tty");
  ports_.MakeFolder("dev");
  platform.PortListSource = ports_.PathText();
  window_ = std::make_unique<ui::TFrmMain>(std::move(platform));
  window_->ComboBox1.addItem(QString::fromStdString(device_.slavePath()));
  window_->ComboBox1.setCurrentIndex(window_->ComboBox1.count() - 1);
  window_->ComboBox1Change();
  window_->show();
  if (!QTest::qWaitForWindowExposed(window_.get(), 5000)) qWarning("window not exposed");
  window_->btnSwitchClick();
  if (!window_->Comm1->PortOpen()) throw std::runtime_error("the port did not open");
}

ReceivingWindow::~ReceivingWindow() {
  // The switch toggles: pressed on a closed port it would open it again.
  if (window_->Comm1->PortOpen()) window_->btnSwitchClick();
}

void ReceivingWindow::Receive(const QByteArray& chunk) {
  window_->Comm1ReceiveData(chunk.constData(), static_cast<serial::Word>(chunk.size()));
}

void DeliverRead(ui::TFrmMain& window, std::string_view bytes, qint64 ReadTime) {
  char* block = serial::MakeReceivedBlock(bytes.data(), bytes.size(), ReadTime);
  platform::MessageWindow& notices = window.Comm1->NotifyWindow();
  // A refused post leaves the block with this function, which must free it; an accepted one passes
  // it on with the notice.
  if (!notices.target().Post(serial::COMM_DATA_RECEIVED, bytes.size(),
                             reinterpret_cast<std::intptr_t>(block))) {
    serial::FreeBlock(block);
    return;
  }
  notices.DeliverPending();
}

bool ShowsRx(ui::TFrmMain& window, qint64 count, int withinMs) {
  const QString expected = QStringLiteral("Rx:%1").arg(count);
  return QTest::qWaitFor([&] { return window.edRx.text() == expected; }, withinMs);
}

}  // namespace ui_test
