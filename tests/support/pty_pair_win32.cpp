// PtyPair on Windows, under Wine: the pair is the test line that tools/test-windows.sh makes, a
// pseudo-terminal pair whose one end Wine maps as a COM port (what the code under test opens)
// and whose other end the test holds as the device. The held end is kept as a C runtime
// descriptor of its handle, so master() means here what it means on Linux: the test's end. Its
// transfers always wait with a limit, so both kinds of master behave alike here.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "tests/support/peer_device.h"
#include "tests/support/pty_pair.h"
#include "tests/support/test_port.h"

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

// How long bytes that are there already may take to reach a read: the relay and Wine's server
// pass them on.
constexpr DWORD kAvailableMs = 20;

HANDLE LineOf(int master) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(master));
}

}  // namespace

PtyPair::PtyPair(Master) {
  const std::optional<TestPort> port = FindTestPort();
  if (!port) {
    throw std::runtime_error(
        "no test line: TERMINAL_TEST_COM_PORT and TERMINAL_TEST_PEER_PATH are set by "
        "tools/test-windows.sh");
  }
  std::string error;
  HANDLE line = OpenPeerLine(port->peerPath, &error);
  if (line == INVALID_HANDLE_VALUE) throw std::runtime_error(error);
  master_ = _open_osfhandle(reinterpret_cast<intptr_t>(line), 0);
  if (master_ < 0) {
    CloseHandle(line);
    throw std::runtime_error("no descriptor for the test line");
  }
  slavePath_ = port->portName;
  reader_ = std::make_unique<LineReader>(line);
  // One line serves every test in turn: what an earlier test left on it is not this test's.
  reader_->Discard();
}

PtyPair::~PtyPair() {
  reader_.reset();  // its read ends before the line closes
  if (master_ >= 0) _close(master_);
  ReleaseSlave();
}

// The test's end goes, and the relay between the ends is ended too, so that to the COM port the
// device has gone away, as on Linux; the script then makes the line anew for the next test.
void PtyPair::CloseMaster() {
  if (master_ < 0) return;
  reader_.reset();
  _close(master_);
  master_ = -1;
  const std::optional<TestPort> port = FindTestPort();
  if (!port || !CutTestLine(*port))
    throw std::runtime_error("the test line cannot be cut: TERMINAL_TEST_LINE_CUT names no file");
}

// The pair holds the COM port only for HoldExclusively: otherwise the code under test opens and
// closes it alone.
void PtyPair::ReleaseSlave() {
  if (slaveHold_ >= 0) _close(slaveHold_);
  slaveHold_ = -1;
}

// A port open without sharing, as every serial program opens it, refuses every other open.
void PtyPair::HoldExclusively() {
  if (slaveHold_ >= 0) return;
  const std::string path = "\\\\.\\" + slavePath_;
  HANDLE port = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (port == INVALID_HANDLE_VALUE)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "CreateFile " + path);
  slaveHold_ = _open_osfhandle(reinterpret_cast<intptr_t>(port), _O_RDWR);
  if (slaveHold_ < 0) {
    CloseHandle(port);
    throw std::runtime_error("no descriptor for " + path);
  }
}

std::optional<PtyPair::LineSettings> PtyPair::SlaveLineSettings() const {
  return std::nullopt;
}

bool PtyPair::WriteToSlave(std::string_view bytes, std::chrono::milliseconds within) {
  if (master_ < 0) return false;
  const Clock::time_point deadline = Clock::now() + within;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // A second at a time: a write still waiting then is cancelled and the rest tried anew.
    const DWORD limit = std::min<DWORD>(RemainingMs(deadline), 1000);
    if (limit == 0) return false;
    const long n = WriteOnce(LineOf(master_), bytes.data() + sent,
                             static_cast<DWORD>(bytes.size() - sent), limit);
    if (n < 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::string> PtyPair::ReadFromSlave(std::size_t count,
                                                  std::chrono::milliseconds within) {
  if (master_ < 0) return std::nullopt;
  const Clock::time_point deadline = Clock::now() + within;
  std::string received;
  std::string chunk(64 * 1024, '\0');
  while (received.size() < count) {
    const DWORD limit = RemainingMs(deadline);
    if (limit == 0) return std::nullopt;
    const auto want = static_cast<DWORD>(std::min(chunk.size(), count - received.size()));
    const long n = reader_->Read(chunk.data(), want, limit);
    if (n < 0) return std::nullopt;
    received.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return received;
}

// What has come by now: a read that was under way has it, or one started now gets it at once.
std::string PtyPair::ReadAvailable() {
  std::string received;
  if (master_ < 0) return received;
  std::string chunk(64 * 1024, '\0');
  for (;;) {
    const long n = reader_->Read(chunk.data(), static_cast<DWORD>(chunk.size()), kAvailableMs);
    if (n <= 0) break;
    received.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return received;
}

std::string PtyPair::ReadSome(std::size_t most, std::chrono::milliseconds within) {
  std::string bytes;
  if (master_ < 0) return bytes;
  bytes.resize(most);
  const long n =
      reader_->Read(bytes.data(), static_cast<DWORD>(most), static_cast<DWORD>(within.count()));
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return bytes;
}

}  // namespace test_support
