// A TComm whose device is a FakeLine, with every event logged.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "serial/comm.h"
#include "tests/serial/event_log.h"
#include "tests/support/fake_serial_device.h"

namespace serial_test {

using test_support::FakeLine;
using test_support::OpenerFor;

class FakeCommTest : public ::testing::Test {
 protected:
  FakeCommTest() {
    serial::TCommPlatform platform;
    platform.OpenDevice = OpenerFor(line);
    comm = std::make_unique<serial::TComm>(std::move(platform));
    log.Attach(*comm);
  }

  // Opens the port and waits until both workers are in their steady state: a read and a
  // line-event wait pending, and the send worker's first COMM_SEND_EMPTY delivered.
  void OpenAndSettle() {
    const int announced = log.Count(serial::COMM_SEND_EMPTY);
    comm->OpenPort();
    ASSERT_TRUE(comm->PortOpen()) << comm->PortOpenError();
    ASSERT_TRUE(line->WaitUntil(
        [](const FakeLine& l) { return l.ReadPendingLocked() && l.LineWaitPendingLocked(); }));
    ASSERT_TRUE(
        PumpUntil(*comm, [&] { return log.Count(serial::COMM_SEND_EMPTY) == announced + 1; }));
  }

  // True once the receive worker has ended by itself: its closing purge reached the device.
  bool ReceiveWorkerEnded() {
    return line->WaitUntil([](const FakeLine& l) {
      for (std::uint32_t flags : l.PurgesLocked())
        if (flags == (platform::kPurgeRxAbort | platform::kPurgeRxClear)) return true;
      return false;
    });
  }
  bool SendWorkerEnded() {
    return line->WaitUntil([](const FakeLine& l) {
      for (std::uint32_t flags : l.PurgesLocked())
        if (flags == (platform::kPurgeTxAbort | platform::kPurgeTxClear)) return true;
      return false;
    });
  }

  std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>();
  EventLog log;
  std::unique_ptr<serial::TComm> comm;  // last: it ends before the line and the log
};

}  // namespace serial_test
