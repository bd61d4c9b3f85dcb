/*
 * Runs ser2net as a child process and follows it through pid_, which is positive only from a
 * successful spawn until the child has been reaped. The constructor writes a configuration into a
 * new temp folder, spawns ser2net with its output going to a log there, and polls the kernel's
 * socket table until the port is in LISTEN. Stop must come before the folder is removed, and the
 * destructor keeps that order.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/pty_pair.h"
#include "tests/support/ser2net_server.h"

extern char** environ;

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

// A port nobody listens on now: the system's pick for a socket bound and let go at once.
std::uint16_t FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("no socket for a free port");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // sin_port is still 0 from the initialisation, which asks bind for any unused port; getsockname
  // then writes the chosen one into address.
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(fd);
  if (!bound) throw std::runtime_error("no free port");
  return ntohs(address.sin_port);
}

}  // namespace

std::string Ser2netDeviceOf(const PtyPair& pty) {
  return pty.slavePath();
}

std::string Ser2netServer::Program() {
  for (const char* path : {"/usr/sbin/ser2net", "/usr/bin/ser2net"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

Ser2netServer::Ser2netServer(const std::string& devicePath, Accepter accepter, std::uint16_t port)
    : accepter_(accepter) {
  const std::string program = Program();
  if (program.empty())
    throw std::runtime_error("ser2net is not installed (Debian's package ser2net)");
  std::string pattern = (std::filesystem::temp_directory_path() / "ser2net-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temp folder for ser2net");
  folder_ = pattern;
  port_ = port != 0 ? port : FreePort();

  const std::filesystem::path config = folder_ / "ser2net.yaml";
  {
    // The stream closes at the end of this block, so the configuration is written out before
    // ser2net starts to read it.
    std::ofstream file(config);
    file << "connection: &con0\n"
         << "  accepter: " << (accepter == Accepter::Rfc2217 ? "telnet(rfc2217),tcp" : "tcp")
         << ",127.0.0.1," << port_ << "\n"
         << "  connector: serialdev," << devicePath << ",9600n81,local\n";
    if (!file) throw std::runtime_error("cannot write " + config.string());
  }
  const std::string log = (folder_ / "ser2net.log").string();
  const std::string configPath = config.string();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order they were added: standard error can join the log only after
  // standard output has been opened onto it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // In the foreground, its log to standard output, no UUCP lock files, this configuration only.
  std::vector<std::string> args = {program, "-n", "-d", "-u", "-c", configPath};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn.
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("ser2net did not start");
  pid_ = pid;

  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  while (!Listening()) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has reaped the child, so the system may give its number to another process;
      // clearing pid_ keeps Stop from signalling that one.
      pid_ = -1;
      throw std::runtime_error("ser2net ended at once:\n" + Log());
    }
    if (Clock::now() >= deadline) {
      // No destructor runs for an object whose constructor throws, so the child has to be ended
      // here.
      Stop();
      throw std::runtime_error("ser2net did not listen within 10 s:\n" + Log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Ser2netServer::~Ser2netServer() {
  Stop();
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string Ser2netServer::PortName() const {
  return std::string(accepter_ == Accepter::Rfc2217 ? "rfc2217" : "tcp") +
         "://127.0.0.1:" + std::to_string(port_);
}

void Ser2netServer::Stop() {
  // Besides making a second Stop harmless, this keeps -1 from kill, which would signal every
  // process this user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
  int status = 0;
  // 0 means the child still runs; its own number means it has ended and is now reaped.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
}

std::string Ser2netServer::Log() const {
  std::ifstream file(folder_ / "ser2net.log");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool Ser2netServer::Listening() const {
  // The kernel's table of TCP sockets: a LISTEN (state 0A) on 127.0.0.1 (0100007F) and the port.
  // Looked at there rather than by connecting, which would make ser2net open the device.
  std::ifstream table("/proc/net/tcp");
  std::ostringstream wanted;
  wanted << "0100007F:" << std::uppercase << std::hex;
  // The width holds for the next insertion only, so it is set after the prefix. Port 80 gives
  // 0100007F:0050, port 8080 gives 0100007F:1F90.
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
