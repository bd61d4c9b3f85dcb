// ser2net under Wine: the host's program, started through Wine's `start /unix`, with its files
// in a folder of the host's /tmp (on Wine's drive Z:), ended with the host's kill. Whether it
// listens, and whether it still runs, is read from the host's /proc.
#include <winsock2.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/pty_pair.h"
#include "tests/support/ser2net_server.h"
#include "tests/support/test_port.h"

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

// unixPath must be absolute: /tmp/x becomes Z:/tmp/x, while a path without the leading slash would
// be taken from the current folder of drive Z:.
std::filesystem::path OnDriveZ(const std::string& unixPath) {
  return std::filesystem::path("Z:" + unixPath);
}

// Runs a host command line through Wine's start /unix and waits for it.
bool RunOnHost(const std::string& commandLine) {
  std::string command = "start.exe /wait /unix " + commandLine;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process))
    return false;
  // The wait ends after 10 s at the latest and its result is not looked at: true means that
  // start.exe was launched, not that the host command succeeded.
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

std::uint16_t FreePort() {
  WSADATA data{};
  WSAStartup(MAKEWORD(2, 2), &data);
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) throw std::runtime_error("no socket for a free port");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  const bool bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  closesocket(s);
  if (!bound) throw std::runtime_error("no free port");
  return ntohs(address.sin_port);
}

// Whether the host process still runs: it has a /proc entry that is no zombie.
bool HostProcessRuns(int pid) {
  // The line begins like 4711 (ser2net) S, so the third field is the state as long as the name
  // holds no blank. Once the process is gone the file cannot be opened and the extraction fails.
  std::ifstream stat(OnDriveZ("/proc/" + std::to_string(pid) + "/stat"));
  std::string pidField, name, state;
  if (!(stat >> pidField >> name >> state)) return false;
  return state != "Z";
}

}  // namespace

std::string Ser2netDeviceOf(const PtyPair&) {
  // The pair is not asked, since FindTestPort describes the test line itself. The constructor
  // below refuses an empty result.
  const std::optional<TestPort> port = FindTestPort();
  return port ? port->comUnixPath : std::string();
}

std::string Ser2netServer::Program() {
  for (const char* path : {"/usr/sbin/ser2net", "/usr/bin/ser2net"})
    if (std::filesystem::exists(OnDriveZ(path))) return path;
  return {};
}

Ser2netServer::Ser2netServer(const std::string& devicePath, Accepter accepter, std::uint16_t port)
    : accepter_(accepter) {
  const std::string program = Program();
  if (program.empty())
    throw std::runtime_error("ser2net is not installed on the host (Debian's package ser2net)");
  if (devicePath.empty())
    throw std::runtime_error("no Unix path for the test line: TERMINAL_TEST_COM_PATH");
  // The counter keeps the folders of several servers in one process apart: process 312 makes
  // /tmp/ser2net-test-312-0, then /tmp/ser2net-test-312-1.
  static std::atomic<int> made{0};
  const std::string unixFolder =
      "/tmp/ser2net-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(made++);
  // The folder has two spellings: unixFolder for the host's shell and ser2net, folder_ for this
  // program's own file calls.
  folder_ = OnDriveZ(unixFolder);
  std::filesystem::create_directories(folder_);
  port_ = port != 0 ? port : FreePort();
  {
    std::ofstream file(folder_ / "ser2net.yaml");
    file << "connection: &con0\n"
         << "  accepter: " << (accepter == Accepter::Rfc2217 ? "telnet(rfc2217),tcp" : "tcp")
         << ",127.0.0.1," << port_ << "\n"
         << "  connector: serialdev," << devicePath << ",9600n81,local\n";
    if (!file) throw std::runtime_error("cannot write ser2net's configuration");
  }
  // The shell writes its own number and becomes ser2net, so the number is ser2net's.
  const std::string script = "echo $$ > " + unixFolder + "/pid; exec " + program + " -n -d -u -c " +
                             unixFolder + "/ser2net.yaml > " + unixFolder + "/ser2net.log 2>&1";
  // The double quotes pass the script to sh as one argument, so the script must hold none itself.
  std::string command = "start.exe /unix /bin/sh -c \"" + script + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process))
    throw std::runtime_error("ser2net did not start");
  // These handles belong to start.exe, not to ser2net; closing them ends nothing, and ser2net is
  // followed by the number in its pid file.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  while (pid_ <= 0 || !Listening()) {
    if (pid_ <= 0) {
      // While the file is missing or still empty, the extraction leaves pid_ without a positive
      // number and the next round reads again.
      std::ifstream pidFile(folder_ / "pid");
      pidFile >> pid_;
    }
    if (Clock::now() >= deadline) {
      // A ser2net that ended early also comes out here, once the 10 s are over. The destructor
      // does not run when the constructor throws, hence the Stop.
      Stop();
      throw std::runtime_error("ser2net did not listen within 10 s:\n" + Log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Ser2netServer::~Ser2netServer() {
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string Ser2netServer::PortName() const {
  return std::string(accepter_ == Accepter::Rfc2217 ? "rfc2217" : "tcp") +
         "://127.0.0.1:" + std::to_string(port_);
}

void Ser2netServer::Stop() {
  if (pid_ <= 0) return;
  RunOnHost("/bin/kill -TERM " + std::to_string(pid_));
  // The 5 s count from here, after RunOnHost has waited for the kill command, so Stop as a whole
  // can take longer.
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
  // ser2net is not a child this program could wait for, so its end is seen by polling the host's
  // /proc. A zombie counts as ended, because reaping it is up to its parent on the host.
  while (HostProcessRuns(pid_)) {
    if (Clock::now() >= deadline) {
      RunOnHost("/bin/kill -KILL " + std::to_string(pid_));
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
}

std::string Ser2netServer::Log() const {
  // A log that cannot be opened gives an empty string, so the constructor's error message can
  // still be built.
  std::ifstream file(folder_ / "ser2net.log");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool Ser2netServer::Listening() const {
  // The host's table of TCP sockets: a LISTEN (state 0A) on 127.0.0.1 (0100007F) and the port.
  std::ifstream table(OnDriveZ("/proc/net/tcp"));
  std::ostringstream wanted;
  wanted << "0100007F:" << std::uppercase << std::hex;
  // Four digits, filled with zeros, as the table writes ports: 80 becomes 0050. The width holds
  // only for the next insertion, so it comes after the prefix.
  wanted.width(4);
  wanted.fill('0');
  wanted << port_;
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (local == wanted.str() && state == "0A") return true;
  }
  return false;
}

}  // namespace test_support
