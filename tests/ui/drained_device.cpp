#include "tests/ui/drained_device.h"

#include <poll.h>
#include <unistd.h>

namespace ui_test {
namespace {

// How long the reader waits for data before it looks at the stop request again.
constexpr int kPollMs = 20;

}  // namespace

DrainedDevice::DrainedDevice(bool reading) : reading_(reading), reader_([this] { Drain(); }) {}

DrainedDevice::~DrainedDevice() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  reader_.join();
}

std::string DrainedDevice::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

std::size_t DrainedDevice::ReceivedSize() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_.size();
}

void DrainedDevice::StartReading() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reading_ = true;
  }
  wake_.notify_all();
}

void DrainedDevice::Unplug() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!reading_) pty_.CloseMaster();  // the reader waits on the condition, away from the master
}

void DrainedDevice::Drain() {
  char buffer[64 * 1024];
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || reading_; });
      if (stop_) return;
    }
    pollfd ready{pty_.master(), POLLIN, 0};
    if (poll(&ready, 1, kPollMs) <= 0) continue;
    const ssize_t got = read(pty_.master(), buffer, sizeof buffer);
    if (got <= 0) continue;  // EAGAIN, or a hang-up while the window has the slave closed
    std::lock_guard<std::mutex> lock(mutex_);
    received_.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace ui_test
