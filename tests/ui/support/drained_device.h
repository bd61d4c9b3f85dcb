// A pseudo-terminal whose device side keeps reading: the window opens the slave by its path, and
// a thread of the test reads everything the window sends from the master into a buffer, so
// that the window never waits for a full line however much it sends. Reading can be held back
// to play a device that takes nothing.
//
// Threads: reader_ owns the master's reads; received_ and holding_ are shared with the test's
// thread under mutex_ (holding_ is also woken through wake_).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/pty_pair.h"

namespace ui_test {

class DrainedDevice {
 public:
  explicit DrainedDevice(bool reading = true);
  ~DrainedDevice();
  DrainedDevice(const DrainedDevice&) = delete;
  DrainedDevice& operator=(const DrainedDevice&) = delete;

  const std::string& SlavePath() const { return pty_.slavePath(); }
  // Everything received so far, in order.
  std::string Received() const;
  std::size_t ReceivedSize() const;
  // Starts (or resumes) reading the master.
  void StartReading();
  // The device goes away (a USB adapter pulled): the master closes. Only while not reading.
  void Unplug();

 private:
  void Drain();

  test_support::PtyPair pty_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::string received_;
  bool reading_ = true;
  bool stop_ = false;
  std::thread reader_;  // last: starts once everything it uses exists
};

}  // namespace ui_test
