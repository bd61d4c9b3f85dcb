#include "tests/ui/support/drained_device.h"

namespace ui_test {
namespace {

// How long the reader waits for data before it looks at the stop request again.
constexpr std::chrono::milliseconds kPoll(20);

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
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || reading_; });
      if (stop_) return;
    }
    // Nothing comes on a time-out, or on a hang-up while the window has the slave closed.
    const std::string got = pty_.ReadSome(64 * 1024, kPoll);
    if (got.empty()) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    received_ += got;
  }
}

}  // namespace ui_test
