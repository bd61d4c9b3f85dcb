// Opening and closing a pseudo-terminal many times leaves nothing behind: no descriptor, no
// thread, no memory.
#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>

#include "serial/comm.h"
#include "tests/serial/event_log.h"
#include "tests/support/pty_pair.h"

namespace serial_test {
namespace {

std::size_t EntriesIn(const char* folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
    ++count;
  return count;
}

std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

// One open, a little traffic each way, one close.
void Cycle(serial::TComm& comm, EventLog& log, test_support::PtyPair& pty) {
  log.received.clear();
  comm.OpenPort();
  ASSERT_TRUE(comm.PortOpen()) << comm.PortOpenError();
  ASSERT_TRUE(pty.WriteToSlave("ping"));
  ASSERT_TRUE(PumpUntil(comm, [&] { return log.received == "ping"; }));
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

  // Warm up: the first cycle fills caches that stay (the block pool, the library's own).
  for (int i = 0; i < 5; ++i)
    ASSERT_NO_FATAL_FAILURE(Cycle(comm, log, pty));
  log.notices.clear();
  log.notices.shrink_to_fit();
  const std::size_t fds = EntriesIn("/proc/self/fd");
  const std::size_t threads = EntriesIn("/proc/self/task");
  const std::size_t heap = HeapInUse();

  for (int i = 0; i < 200; ++i) {
    ASSERT_NO_FATAL_FAILURE(Cycle(comm, log, pty));
    log.notices.clear();
  }
  log.notices.shrink_to_fit();

  EXPECT_EQ(EntriesIn("/proc/self/fd"), fds);
  EXPECT_EQ(EntriesIn("/proc/self/task"), threads);
  // A leak of one block or one record per cycle would add far more than this.
  const std::size_t after = HeapInUse();
  EXPECT_LT(after > heap ? after - heap : 0, 16u * 1024)
      << "heap grew from " << heap << " to " << after;
}

}  // namespace
}  // namespace serial_test
