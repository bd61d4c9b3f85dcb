// Engine throughput over network serial ports on loopback, beside the engine on a local
// pseudo-terminal, in one run: ser2net (Debian's package, started here on 127.0.0.1 as the tests
// start it) serves a pseudo-terminal over RFC 2217 and over raw TCP, and the bench plays the
// device on its master.
// - receive: the master writes, the component's OnReceiveData counts (InputLen 2048); the owner
//   thread pumps the notification window as the window's event loop does;
// - send: SendData queues 64 KiB pieces, a thread drains the master.
// A plain socket's read() or write() loop through ser2net's raw TCP shows what ser2net itself
// carries. Each figure is the best of 3 runs, the rows of a table taken in turns; a run starts a
// ser2net of its own and opens the port before the clock starts.
//
//   build/bench/network_throughput [megabytes [receive|send]]     (default: 16, both)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/byte_streams.h"
#include "serial/comm.h"
#include "tests/support/pty_pair.h"
#include "tests/support/ser2net_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using test_support::PtyPair;
using test_support::Ser2netServer;

enum class Way { LocalPty, Rfc2217, RawTcp };

// The port the engine opens for one run: the pair's slave, or ser2net serving it.
class Line {
 public:
  explicit Line(Way way) : pty_(PtyPair::Master::Blocking) {
    if (way != Way::LocalPty)
      ser2net_.emplace(test_support::Ser2netDeviceOf(pty_), way == Way::Rfc2217
                                                                ? Ser2netServer::Accepter::Rfc2217
                                                                : Ser2netServer::Accepter::RawTcp);
  }
  std::string PortName() const { return ser2net_ ? ser2net_->PortName() : pty_.slavePath(); }
  int master() const { return pty_.master(); }
  std::uint16_t ServerPort() const { return ser2net_->port(); }

 private:
  PtyPair pty_;
  std::optional<Ser2netServer> ser2net_;  // after the pair: it goes first
};

void Open(serial::TComm& comm, const Line& line) {
  comm.SetCommName(line.PortName());
  comm.SetBaudRate(115200);
  comm.OpenPort();
  if (!comm.PortOpen())
    throw std::runtime_error("open failed: " + comm.PortOpenError() + ": " +
                             comm.PortOpenSystemError());
}

void Pump(serial::TComm& comm) {
  pollfd wake{comm.NotifyWindow().WakeHandle(), POLLIN, 0};
  poll(&wake, 1, 100);
  comm.NotifyWindow().DeliverPending();
}

struct Result {
  double seconds = 0;
  bool intact = false;
};

Result Receive(Way way, const std::vector<char>& data) {
  Line line(way);
  serial::TComm comm;
  comm.SetInputLen(2048);
  std::size_t received = 0;
  std::uint64_t sum = 0;
  comm.SetOnReceiveData([&](serial::TComm&, const char* buffer, serial::Word length) {
    received += length;
    sum += bench::Sum(buffer, length);
  });
  Open(comm, line);
  const auto start = Clock::now();
  std::thread writer([&] { bench::WriteAll(line.master(), data.data(), data.size()); });
  while (received < data.size())
    Pump(comm);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  writer.join();
  comm.ClosePort();
  return {seconds, received == data.size() && sum == bench::Sum(data.data(), data.size())};
}

Result Send(Way way, const std::vector<char>& data) {
  Line line(way);
  serial::TComm comm;
  Open(comm, line);
  std::uint64_t sum = 0;
  const auto start = Clock::now();
  std::thread reader([&] { sum = bench::ReadAll(line.master(), data.size()); });
  constexpr std::size_t kPiece = 64 * 1024;
  for (std::size_t offset = 0; offset < data.size(); offset += kPiece) {
    if (!comm.SendData(data.data() + offset, std::min(kPiece, data.size() - offset)))
      throw std::runtime_error("SendData refused");
  }
  reader.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  comm.ClosePort();
  return {seconds, sum == bench::Sum(data.data(), data.size())};
}

// A plain blocking socket connected to ser2net, closed when it goes.
class PlainSocket {
 public:
  explicit PlainSocket(std::uint16_t port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("no connection to ser2net");
    // ser2net opens the device once a client is there; bytes written before are lost.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ~PlainSocket() { close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_;
};

Result PlainReceive(const std::vector<char>& data) {
  Line line(Way::RawTcp);
  PlainSocket client(line.ServerPort());
  const auto start = Clock::now();
  std::thread writer([&] { bench::WriteAll(line.master(), data.data(), data.size()); });
  const std::uint64_t sum = bench::ReadAll(client.fd(), data.size());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  writer.join();
  return {seconds, sum == bench::Sum(data.data(), data.size())};
}

Result PlainSend(const std::vector<char>& data) {
  Line line(Way::RawTcp);
  PlainSocket client(line.ServerPort());
  std::uint64_t sum = 0;
  const auto start = Clock::now();
  std::thread reader([&] { sum = bench::ReadAll(line.master(), data.size()); });
  bench::WriteAll(client.fd(), data.data(), data.size());
  reader.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return {seconds, sum == bench::Sum(data.data(), data.size())};
}

struct Case {
  const char* what;
  std::function<Result()> run;
  Result best{};
};

// A slow spell of the machine should not fall on one row only.
void RunInTurns(std::vector<Case>& cases) {
  for (int round = 0; round < 3; ++round)
    for (Case& c : cases) {
      const Result next = c.run();
      const bool intact = (round == 0 || c.best.intact) && next.intact;
      if (round == 0 || next.seconds < c.best.seconds) c.best = next;
      c.best.intact = intact;
    }
}

void Row(const Case& c, std::size_t bytes, const Case& local) {
  const double mbps = static_cast<double>(bytes) / 1e6 / c.best.seconds;
  std::printf("%-34s %8.1f MB/s", c.what, mbps);
  if (&c != &local)
    std::printf("   %5.2f of local", local.best.seconds / c.best.seconds);
  else
    std::printf("   %14s", "");
  std::printf("   %s\n", c.best.intact ? "intact" : "DATA DIFFERS");
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 16.0;
  const std::string only = argc > 2 ? argv[2] : "";
  if (Ser2netServer::Program().empty()) {
    std::fprintf(stderr, "ser2net is missing: tools/install-deps.sh test installs it\n");
    return 1;
  }
  // A whole number of 2048-byte reads, so that the last read does not wait out the 100 ms
  // interval time-out.
  const std::size_t size = (static_cast<std::size_t>(megabytes * 1e6) / 2048 + 1) * 2048;
  const std::vector<char> data = bench::Payload(size);
  std::printf("%zu bytes; each figure is the best of 3 runs taken in turns\n\n", size);

  std::vector<std::vector<Case>> tables;
  if (only.empty() || only == "receive")
    tables.push_back({
        {"receive, local pseudo-terminal", [&] { return Receive(Way::LocalPty, data); }},
        {"receive, ser2net RFC 2217", [&] { return Receive(Way::Rfc2217, data); }},
        {"receive, ser2net raw TCP", [&] { return Receive(Way::RawTcp, data); }},
        {"receive, plain socket, ser2net raw", [&] { return PlainReceive(data); }},
    });
  if (only.empty() || only == "send")
    tables.push_back({
        {"send, local pseudo-terminal", [&] { return Send(Way::LocalPty, data); }},
        {"send, ser2net RFC 2217", [&] { return Send(Way::Rfc2217, data); }},
        {"send, ser2net raw TCP", [&] { return Send(Way::RawTcp, data); }},
        {"send, plain socket, ser2net raw", [&] { return PlainSend(data); }},
    });
  for (std::vector<Case>& table : tables) {
    RunInTurns(table);
    for (const Case& c : table)
      Row(c, size, table.front());
    std::printf("\n");
  }
  return 0;
}
