#include "bench/x_server.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace bench {
namespace {

constexpr int kFirstDisplay = 90;
constexpr int kLastDisplay = 119;

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::string SocketPath(int display) {
  return "/tmp/.X11-unix/X" + std::to_string(display);
}

// A display is free when no server holds its lock file and no socket is left under its number.
bool DisplayFree(int display) {
  return !Exists("/tmp/.X" + std::to_string(display) + "-lock") && !Exists(SocketPath(display));
}

bool Accepts(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

}  // namespace

XServer::XServer() {
  for (int display = kFirstDisplay; display <= kLastDisplay && pid_ < 0; ++display) {
    if (!DisplayFree(display)) continue;
    const std::string name = std::string(":").append(std::to_string(display));
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start Xvfb: fork failed");
    if (child == 0) {
      // The server's own chatter (fonts, extensions) would mix with the bench's table.
      if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
      execlp("Xvfb", "Xvfb", name.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    // Up when its socket takes a connection; a server that ends at once lost a race for the
    // display (another one took it meanwhile), and the next number is tried.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool up = false;
    bool ended = false;
    while (!up && !ended && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      int status = 0;
      ended = waitpid(child, &status, WNOHANG) == child;
      up = !ended && Accepts(SocketPath(display));
    }
    if (up) {
      pid_ = child;
      display_ = name;
    } else if (!ended) {
      kill(child, SIGTERM);
      waitpid(child, nullptr, 0);
      throw std::runtime_error("Xvfb did not come up on " + name);
    }
  }
  if (pid_ < 0) throw std::runtime_error("no free X display to start Xvfb on (is xvfb installed?)");
}

XServer::~XServer() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

double XServer::CpuSeconds() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks; the fields are counted after it.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long user = 0;
  unsigned long long system = 0;
  for (int number = 3; fields >> field; ++number) {
    if (number == 14) user = std::stoull(field);
    if (number == 15) {
      system = std::stoull(field);
      break;
    }
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace bench
