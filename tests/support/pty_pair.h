// A pseudo-terminal pair for tests and benchmarks: the test holds the master end and plays the
// device; the code under test opens the slave end by its path, as it would open a serial port.
// The slave starts in raw mode at 38400 baud (what a fresh terminal has), so bytes pass both
// ways unchanged before anybody sets the line up, and a test that finds another rate knows the
// code under test set it.
//
// On Windows (pty_pair_win32.cpp) the pair is the test line of tools/test-windows.sh: the slave
// is the COM port that Wine maps onto one end, the master the far end.
//
// Threads: the master helpers may be used from any one thread at a time (a test that drains
// the master on a second thread uses them only there).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

class LineReader;

class PtyPair {
 public:
  // Tests want a non-blocking master, so that their helpers can give up after a time;
  // benchmarks read and write both ends with plain blocking calls.
  enum class Master { NonBlocking, Blocking };

  // The slave's line settings as the kernel holds them.
  struct LineSettings {
    std::uint32_t baudRate = 0;  // the output rate
    // The parity's sense: PARODD (odd, or mark with stickParity) and CMSPAR (mark or space). A
    // pseudo-terminal holds CS8 without PARENB whatever it is asked (the kernel's pty driver),
    // so its data bits and whether parity is on cannot be seen; these bits it keeps.
    bool oddParity = false;
    bool stickParity = false;
    bool twoStopBits = false;
    bool rtsCts = false;         // CRTSCTS
    bool xonXoffOutput = false;  // IXON: output stops at XOFF
    bool xonXoffInput = false;   // IXOFF: the driver sends XOFF when its queue fills
  };

  // Throws std::system_error (std::runtime_error on Windows) when there is no pair to give.
  explicit PtyPair(Master master = Master::NonBlocking);
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  // The slave's path, /dev/pts/N (the COM port's name on Windows): what the code under test
  // opens.
  const std::string& slavePath() const { return slavePath_; }
  // The master; -1 once closed.
  int master() const { return master_; }
  // The pair's own descriptor of the slave, blocking (for benchmarks that read the line
  // directly); -1 once released. On Windows the pair holds the port only while
  // HoldExclusively has it open.
  int slave() const { return slaveHold_; }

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
  // Waits up to `within` for what the slave wrote and gives what has come, at most `most`
  // bytes; empty when nothing came in time or the master failed.
  std::string ReadSome(std::size_t most, std::chrono::milliseconds within);

  // Closes the master: to the slave, the device has gone away.
  void CloseMaster();
  // Closes the pair's own hold on the slave (on Linux it keeps one so that the pair stays usable
  // while the code under test closes and reopens the slave).
  void ReleaseSlave();
  // Another program holds the port: on Linux with the lock that serial programs take there (on
  // the pair's own slave descriptor), on Windows by having it open. Throws when it cannot.
  void HoldExclusively();

  // The slave's line settings now (pty_pair_line.cpp); nullopt where the test's end cannot see
  // them (Windows: a relay joins the two ends, and each has settings of its own).
  std::optional<LineSettings> SlaveLineSettings() const;

 private:
  int master_ = -1;
  int slaveHold_ = -1;
  std::string slavePath_;
#ifdef _WIN32
  std::unique_ptr<LineReader> reader_;  // the master's reads, which are never cancelled
#endif
};

}  // namespace test_support
