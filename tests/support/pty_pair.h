// A pseudo-terminal pair for tests: the test holds the master end and plays the device; the
// code under test opens the slave end by its path, as it would open a serial port. The slave
// starts in raw mode, so bytes pass both ways unchanged even before anybody sets it up.
//
// Threads: the master helpers may be used from any one thread at a time (a test that drains
// the master on a second thread uses them only there).
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

class PtyPair {
 public:
  // Throws std::system_error when the system has no pseudo-terminal to give.
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  // The slave's path, /dev/pts/N: what the code under test opens.
  const std::string& slavePath() const { return slavePath_; }
  // The master, non-blocking; -1 once closed.
  int master() const { return master_; }

  // Writes every byte to the master (into the slave's input); false when the time ran out or
  // the master failed.
  bool WriteToSlave(std::string_view bytes,
                    std::chrono::milliseconds within = std::chrono::seconds(10));
  // Reads from the master until `count` bytes have come (what the slave wrote); nullopt when
  // the time ran out first or the master failed.
  std::optional<std::string> ReadFromSlave(
      std::size_t count, std::chrono::milliseconds within = std::chrono::seconds(10));
  // Whatever the master can read now, without waiting.
  std::string ReadAvailable();

  // Closes the master: to the slave, the device has gone away.
  void CloseMaster();
  // Closes the pair's own hold on the slave (it keeps one so that the pair stays usable while
  // the code under test closes and reopens the slave).
  void ReleaseSlave();

 private:
  int master_ = -1;
  int slaveHold_ = -1;
  std::string slavePath_;
};

}  // namespace test_support
