// A network serial device opened on a server of the test's own on 127.0.0.1, with the helpers
// that run its asynchronous operations to their end within a time limit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/async_record.h"
#include "platform/event.h"
#include "platform/serial_device.h"
#include "platform/wait.h"
#include "tests/support/loopback_server.h"

namespace platform {

// The record of one asynchronous operation, with its own event and byte count.
struct NetworkOperation {
  static Event NewEvent() {
    std::optional<Event> event = Event::Create(true);
    if (!event) throw std::runtime_error("no event");
    return std::move(*event);
  }
  Event event = NewEvent();
  AsyncRecord record{event};
  std::uint32_t bytes = 0;
  std::uint32_t mask = 0;  // a line-event wait's events
};

inline std::string AllByteValues() {
  std::string bytes(256, '\0');
  for (int i = 0; i < 256; ++i)
    bytes[i] = static_cast<char>(i);
  return bytes;
}

class NetworkDeviceTest : public testing::Test {
 protected:
  // Long enough for a loaded machine; only a fault waits this long.
  static constexpr std::uint32_t kPatienceMs = 10000;
  static constexpr Timeouts kWaitForAll{0, 0, 0, 0, 0};
  static constexpr Timeouts kEngineDefault{100, 0, 0, 0, 0};

  // Opens the device on the test's server and takes the connection there.
  void Connect(const std::string& scheme) {
    OpenResult opened = OpenSerialDevice(server_.Name(scheme));
    ASSERT_NE(opened.device, nullptr) << opened.failure.Message();
    device_ = std::move(opened.device);
    ASSERT_TRUE(server_.Accept());
    ASSERT_TRUE(device_->SetupQueues(4096, 4096).ok());
  }

  // Waits for the operation to end and collects it; Incomplete when it did not end in time.
  Outcome Collect(NetworkOperation& operation) {
    Event* const events[] = {&operation.event};
    if (!WaitForAny(events, kPatienceMs).signalled(0)) return Outcome::Of(Status::Incomplete);
    return device_->GetResult(operation.record, operation.bytes, false);
  }
  Outcome ReadBytes(std::uint32_t count, std::string& bytes, NetworkOperation& operation) {
    bytes.assign(count, '\0');
    Outcome outcome = device_->Read(bytes.data(), count, operation.bytes, operation.record);
    if (outcome.status == Status::Pending) outcome = Collect(operation);
    bytes.resize(operation.bytes);
    return outcome;
  }
  Outcome WriteBytes(const std::string& bytes, NetworkOperation& operation) {
    Outcome outcome = device_->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                     operation.bytes, operation.record);
    if (outcome.status == Status::Pending) outcome = Collect(operation);
    return outcome;
  }

  test_support::LoopbackServer server_;
  std::unique_ptr<SerialDevice> device_;
};

}  // namespace platform
