// A serial device opened on the slave end of a pseudo-terminal, with the test holding the master
// as the device at the far end of the line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/async_record.h"
#include "platform/event.h"
#include "platform/serial_device.h"
#include "platform/wait.h"
#include "tests/support/pty_pair.h"

namespace platform {

inline Event NewEvent(bool signalled = true) {
  std::optional<Event> event = Event::Create(signalled);
  if (!event) throw std::runtime_error("no event");
  return std::move(*event);
}

// The record of one asynchronous operation, with its own event and byte count.
struct OperationRecord {
  Event event = NewEvent();
  AsyncRecord record{event};
  std::uint32_t bytes = 0;
};

class PtyDeviceTest : public testing::Test {
 protected:
  // Long enough for a loaded machine; only a fault waits this long.
  static constexpr std::uint32_t kPatienceMs = 10000;

  void SetUp() override {
    OpenResult opened = OpenSerialDevice(pty_.slavePath());
    ASSERT_NE(opened.device, nullptr) << opened.failure.Message();
    device_ = std::move(opened.device);
    ASSERT_TRUE(device_->SetupQueues(4096, 4096).ok());
  }

  // Waits for the operation to end (moving it along) and collects its result; Incomplete when
  // it did not end within kPatienceMs.
  Outcome Collect(OperationRecord& operation) {
    Event* const events[] = {&operation.event};
    if (!WaitForAny(events, kPatienceMs).signalled(0)) return Outcome::Of(Status::Incomplete);
    return device_->GetResult(operation.record, operation.bytes, false);
  }

  // Reads `count` bytes with the given time-outs, waiting for the read to end if it pends.
  Outcome ReadBytes(std::uint32_t count, std::string& bytes, OperationRecord& operation) {
    bytes.assign(count, '\0');
    Outcome outcome = device_->Read(bytes.data(), count, operation.bytes, operation.record);
    if (outcome.status == Status::Pending) outcome = Collect(operation);
    bytes.resize(operation.bytes);
    return outcome;
  }

  test_support::PtyPair pty_;
  std::unique_ptr<SerialDevice> device_;
};

}  // namespace platform
