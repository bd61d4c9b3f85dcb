// The whole engine against pyserial's RFC 2217 server (serial.rfc2217.PortManager, Debian's
// python3-serial) in a small script of the test's (pyserial_rfc2217_server.py) serving a
// pseudo-terminal on 127.0.0.1, whose master the test holds as the device: the line settings
// read back from the far terminal, bytes both ways (every byte value, runs of 0xFF), DTR and RTS
// as the server sets them, and a server that goes away.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/network_failure.h"
#include "serial/comm.h"
#include "tests/serial/event_log.h"
#include "tests/support/pty_pair.h"

extern char** environ;

namespace serial_test {
namespace {

using serial::COMM_REQUEST_HANGUP;
using serial::COMM_SEND_EMPTY;
using Clock = std::chrono::steady_clock;

constexpr const char* kPython = "/usr/bin/python3";

// The script, started on the device; it writes what the server does to its log.
class PyserialServer {
 public:
  explicit PyserialServer(const std::string& device) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pyserial-rfc2217-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temp folder");
    folder_ = pattern;
    const std::string log = (folder_ / "server.log").string();
    const std::string output = (folder_ / "output.txt").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> args = {kPython, TERMINAL_PYSERIAL_SERVER, device, log};
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, kPython, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("python3 did not start");
    pid_ = pid;

    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (true) {
      std::istringstream first(Log());
      std::string word, host;
      if (first >> word >> host >> port_ && word == "listening") break;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        throw std::runtime_error("the server ended at once:\n" + Read(output));
      }
      if (Clock::now() >= deadline) throw std::runtime_error("the server did not listen");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~PyserialServer() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string PortName() const { return "rfc2217://127.0.0.1:" + std::to_string(port_); }
  std::string Log() const { return Read(folder_ / "server.log"); }
  // Waits until the log holds the line.
  bool Logged(const std::string& line) const {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (Log().find("\n" + line + "\n") == std::string::npos) {
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
  int port_ = 0;
  int pid_ = -1;
};

// Every byte value, runs of 0xFF (the Telnet escape) of every length up to 300, and a pattern.
std::string Awkward() {
  std::string bytes;
  for (int i = 0; i < 256; ++i)
    bytes += static_cast<char>(i);
  for (std::size_t run = 1; run <= 300; run += 7)
    bytes += std::string(run, '\xFF') + static_cast<char>(run);
  for (std::size_t i = 0; i < 20000; ++i)
    bytes += static_cast<char>((i * 31 + i / 256) & 0xFF);
  return bytes;
}

class PyserialComm : public ::testing::Test {
 protected:
  void SetUp() override {
    server.emplace(pty.slavePath());
    comm.SetCommName(server->PortName());
    log.Attach(comm);
  }

  void OpenAndSettle() {
    const int announced = log.Count(COMM_SEND_EMPTY);
    comm.OpenPort();
    ASSERT_TRUE(comm.PortOpen()) << comm.PortOpenError() << ": " << comm.PortOpenSystemError()
                                 << "\n"
                                 << server->Log();
    ASSERT_TRUE(PumpUntil(comm, [&] { return log.Count(COMM_SEND_EMPTY) == announced + 1; }));
  }

  test_support::PtyPair pty;
  std::optional<PyserialServer> server;
  EventLog log;
  serial::TComm comm;  // last: it closes before the server, the pair and the log go
};

TEST_F(PyserialComm, TheLineSettingsReachTheFarTerminal) {
  comm.SetBaudRate(57600);
  comm.SetByteSize(serial::TByteSize::_7);
  comm.SetParity(serial::TParity::Odd);
  comm.SetStopBits(serial::TStopBits::_2);
  OpenAndSettle();
  // pyserial answers every setting, DTR and RTS too: nothing is refused.
  EXPECT_EQ(comm.LineSettingsRefusal().Setting, serial::TLineSetting::None)
      << comm.LineSettingsRefusal().Reason.Message();
  // The server set each on its port...
  for (const char* line :
       {"set baud rate: 57600", "set data size: 7", "set parity: O", "set stop bits: 2"})
    EXPECT_TRUE(server->Logged(line)) << line << "\n" << server->Log();
  // ... and the far terminal has what a pseudo-terminal keeps of them (it holds CS8 and no
  // PARENB whatever it is asked).
  std::optional<test_support::PtyPair::LineSettings> far = pty.SlaveLineSettings();
  ASSERT_TRUE(far.has_value());
  EXPECT_EQ(far->baudRate, 57600u);
  EXPECT_TRUE(far->twoStopBits);
  EXPECT_TRUE(far->oddParity);
  EXPECT_FALSE(far->stickParity);

  // Changes while open are taken at once.
  comm.SetBaudRate(230400);
  comm.SetParity(serial::TParity::Space);
  comm.SetStopBits(serial::TStopBits::_1);
  comm.SetByteSize(serial::TByteSize::_8);
  EXPECT_EQ(comm.LineSettingsRefusal().Setting, serial::TLineSetting::None);
  for (const char* line :
       {"set baud rate: 230400", "set parity: S", "set stop bits: 1", "set data size: 8"})
    EXPECT_TRUE(server->Logged(line)) << line << "\n" << server->Log();
  far = pty.SlaveLineSettings();
  ASSERT_TRUE(far.has_value());
  EXPECT_EQ(far->baudRate, 230400u);
  EXPECT_FALSE(far->twoStopBits);
  EXPECT_FALSE(far->oddParity);
  EXPECT_TRUE(far->stickParity);

  // RTS/CTS flow control reaches the far terminal too.
  comm.SetOutx_CtsFlow(true);
  comm.SetRtsControl(serial::TRtsControl::RtsHandshake);
  EXPECT_TRUE(server->Logged("changed flow control to RTS/CTS")) << server->Log();
  far = pty.SlaveLineSettings();
  ASSERT_TRUE(far.has_value());
  EXPECT_TRUE(far->rtsCts);
}

TEST_F(PyserialComm, BytesGoBothWaysWhole) {
  OpenAndSettle();
  const std::string bytes = Awkward();
  ASSERT_TRUE(pty.WriteToSlave(bytes));
  ASSERT_TRUE(PumpUntil(comm, [&] { return log.received.size() >= bytes.size(); }));
  EXPECT_EQ(log.received.size(), bytes.size());
  EXPECT_TRUE(log.received == bytes);

  std::optional<std::string> arrived;
  std::thread drain([&] { arrived = pty.ReadFromSlave(bytes.size()); });
  ASSERT_TRUE(comm.SendData(bytes.data(), bytes.size()));
  drain.join();
  ASSERT_TRUE(arrived.has_value());
  EXPECT_TRUE(*arrived == bytes);
  EXPECT_EQ(pty.ReadSome(1, std::chrono::milliseconds(200)), "");  // nothing more
  EXPECT_EQ(log.Count(COMM_REQUEST_HANGUP), 0);
}

TEST_F(PyserialComm, DtrAndRtsReachTheServer) {
  comm.SetDtrControl(serial::TDtrControl::DtrEnable);
  comm.SetRtsControl(serial::TRtsControl::RtsEnable);
  OpenAndSettle();
  // The open raises both, as the port's enables say.
  EXPECT_TRUE(server->Logged("changed DTR to active")) << server->Log();
  EXPECT_TRUE(server->Logged("changed RTS to active")) << server->Log();
  EXPECT_TRUE(comm.SetDTR(false).ok());
  EXPECT_TRUE(server->Logged("changed DTR to inactive")) << server->Log();
  EXPECT_TRUE(comm.SetRTS(false).ok());
  EXPECT_TRUE(server->Logged("changed RTS to inactive")) << server->Log();
  EXPECT_TRUE(comm.SetBreak(true).ok());
  EXPECT_TRUE(server->Logged("changed BREAK to active")) << server->Log();
  EXPECT_TRUE(comm.SetBreak(false).ok());
  EXPECT_TRUE(server->Logged("changed BREAK to inactive")) << server->Log();
}

TEST_F(PyserialComm, AServerThatGoesIsAHangupWithItsReason) {
  OpenAndSettle();
  server->Stop();
  ASSERT_TRUE(PumpUntil(comm, [&] { return log.Count(COMM_REQUEST_HANGUP) > 0; }));
  ASSERT_TRUE(comm.HangupReason().has_value());
  const platform::NetworkFailure failure = platform::NetworkFailureOf(*comm.HangupReason());
  EXPECT_TRUE(failure == platform::NetworkFailure::ClosedByServer ||
              failure == platform::NetworkFailure::Reset)
      << comm.HangupReason()->Message();
  comm.ClosePort();
}

}  // namespace
}  // namespace serial_test
