// Opening and closing a pseudo-terminal many times leaves nothing behind: no descriptor or
// handle, no thread, no memory.
#include <gtest/gtest.h>

#include <string>

#include "serial/comm.h"
#include "tests/serial/event_log.h"
#include "tests/serial/process_resources.h"
#include "tests/support/pty_pair.h"
#include "tests/support/this_system.h"

namespace serial_test {
namespace {

// One open, a little traffic each way, one close.
void Cycle(serial::TComm& comm, EventLog& log, test_support::PtyPair& pty,
           const std::string& received = "ping") {
  log.received.clear();
  comm.OpenPort();
  ASSERT_TRUE(comm.PortOpen()) << comm.PortOpenError();
  ASSERT_TRUE(pty.WriteToSlave(received));
  ASSERT_TRUE(PumpUntil(comm, [&] { return log.received == received; }));
  ASSERT_TRUE(comm.SendData("pong", 4));
  ASSERT_EQ(pty.ReadFromSlave(4), "pong");
  comm.ClosePort();
  ASSERT_FALSE(comm.PortOpen());
  comm.NotifyWindow().DeliverPending();  // what was posted before the close
}

TEST(OpenCloseCycles, LeaveNoDescriptorThreadOrMemoryBehind) {
  test_support::PtyPair pty;
  EventLog log;
  serial::TComm comm;
  comm.SetCommName(pty.slavePath());
  log.Attach(comm);

  // Warm up: the first cycles fill caches that stay (the library's own, and the block pool,
  // whose per-thread caches hold up to a thousand blocks of a size: a few bytes a cycle would
  // take hundreds of cycles to fill them).
  ASSERT_NO_FATAL_FAILURE(Cycle(comm, log, pty, std::string(4096, 'w')));
  for (int i = 0; i < 5; ++i)
    ASSERT_NO_FATAL_FAILURE(Cycle(comm, log, pty));
  log.notices.clear();
  log.notices.shrink_to_fit();
  const ProcessResources before = MeasureProcessResources();

  for (int i = 0; i < 200; ++i) {
    ASSERT_NO_FATAL_FAILURE(Cycle(comm, log, pty));
    log.notices.clear();
  }
  log.notices.shrink_to_fit();

  const ProcessResources after = MeasureProcessResources();
  // Wine now and then opens a handle of its own once during the run (its thread pool, for the
  // cancels): a little slack there. A leak would add one per cycle, 200 in all.
  const std::size_t slack = test_support::RunningOnWindows() ? 3 : 0;
  EXPECT_LE(after.handles, before.handles + slack);
  EXPECT_GE(after.handles + slack, before.handles);
  EXPECT_EQ(after.threads, before.threads);
  // A leak of one block or one record per cycle would add far more than this.
  const std::size_t grown =
      after.heapBytes > before.heapBytes ? after.heapBytes - before.heapBytes : 0;
  EXPECT_LT(grown, 16u * 1024) << "heap grew from " << before.heapBytes << " to "
                               << after.heapBytes;
}

}  // namespace
}  // namespace serial_test
