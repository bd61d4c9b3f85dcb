// Engine throughput over pseudo-terminals, each figure beside a plain read()/write() loop on the
// same kind of pseudo-terminal in the same run:
// - receive: the master writes, the component's OnReceiveData counts (InputLen 1 and 2048); the
//   owner thread pumps the notification window as the window's event loop does (poll on the
//   wake-up descriptor, then deliver);
// - send: SendData queues, a thread drains the master.
//
//   build/bench/engine_throughput [megabytes [receive|send]]     (default: 20, both)
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/byte_streams.h"
#include "serial/comm.h"
#include "tests/support/pty_pair.h"

namespace {

using Clock = std::chrono::steady_clock;

using test_support::PtyPair;

using bench::Payload;
using bench::ReadAll;
using bench::Sum;
using bench::WriteAll;

struct Result {
  double seconds = 0;
  bool intact = false;
  std::size_t events = 0;
  const char* unit = "events";
};

// The plain loop: one thread writes the master, this one reads the slave.
Result PlainReceive(const std::vector<char>& data) {
  PtyPair pty(PtyPair::Master::Blocking);
  const auto start = Clock::now();
  std::thread writer([&] { WriteAll(pty.master(), data.data(), data.size()); });
  const std::uint64_t sum = ReadAll(pty.slave(), data.size());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  writer.join();
  return {seconds, sum == Sum(data.data(), data.size()), 0, ""};
}

// The plain loop the other way: this thread writes the slave, another drains the master.
Result PlainSend(const std::vector<char>& data) {
  PtyPair pty(PtyPair::Master::Blocking);
  std::uint64_t sum = 0;
  const auto start = Clock::now();
  std::thread reader([&] { sum = ReadAll(pty.master(), data.size()); });
  WriteAll(pty.slave(), data.data(), data.size());
  reader.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return {seconds, sum == Sum(data.data(), data.size()), 0, ""};
}

void Pump(serial::TComm& comm) {
  pollfd wake{comm.NotifyWindow().WakeHandle(), POLLIN, 0};
  poll(&wake, 1, 100);
  comm.NotifyWindow().DeliverPending();
}

Result EngineReceive(const std::vector<char>& data, serial::Word inputLen) {
  PtyPair pty(PtyPair::Master::Blocking);
  serial::TComm comm;
  comm.SetCommName(pty.slavePath());
  comm.SetInputLen(inputLen);
  std::size_t received = 0;
  std::size_t events = 0;
  std::uint64_t sum = 0;
  comm.SetOnReceiveData([&](serial::TComm&, const char* buffer, serial::Word length) {
    received += length;
    ++events;
    sum += Sum(buffer, length);
  });
  comm.OpenPort();
  if (!comm.PortOpen()) throw std::runtime_error("open failed: " + comm.PortOpenError());

  const auto start = Clock::now();
  std::thread writer([&] { WriteAll(pty.master(), data.data(), data.size()); });
  while (received < data.size())
    Pump(comm);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  writer.join();
  comm.ClosePort();
  return {seconds, received == data.size() && sum == Sum(data.data(), data.size()), events,
          "events"};
}

Result EngineSend(const std::vector<char>& data, std::size_t requestSize) {
  PtyPair pty(PtyPair::Master::Blocking);
  serial::TComm comm;
  comm.SetCommName(pty.slavePath());
  comm.OpenPort();
  if (!comm.PortOpen()) throw std::runtime_error("open failed: " + comm.PortOpenError());
  std::uint64_t sum = 0;

  const auto start = Clock::now();
  std::thread reader([&] { sum = ReadAll(pty.master(), data.size()); });
  std::size_t requests = 0;
  for (std::size_t offset = 0; offset < data.size(); offset += requestSize) {
    if (!comm.SendData(data.data() + offset, std::min(requestSize, data.size() - offset)))
      throw std::runtime_error("SendData refused");
    ++requests;
  }
  reader.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  comm.ClosePort();
  return {seconds, sum == Sum(data.data(), data.size()), requests, "requests"};
}

// Pseudo-terminal throughput on a small machine varies a lot from run to run with scheduling
// (the kernel moves pty data through a worker thread): each figure is the best of three runs,
// and the runs of a table's rows take turns, so that a slow spell of the machine does not fall
// on one row only.
struct Case {
  const char* what;
  std::function<Result()> run;
  Result best{};
};

void RunInTurns(std::vector<Case>& cases) {
  for (int round = 0; round < 3; ++round)
    for (Case& c : cases) {
      const Result next = c.run();
      if (round == 0 || next.seconds < c.best.seconds) {
        const bool intact = round == 0 || c.best.intact;
        c.best = next;
        c.best.intact = intact && next.intact;
      } else {
        c.best.intact = c.best.intact && next.intact;
      }
    }
}

void Row(const char* what, std::size_t bytes, const Result& result, const Result* plain) {
  const double mbps = static_cast<double>(bytes) / 1e6 / result.seconds;
  std::printf("%-34s %8.1f MB/s", what, mbps);
  if (plain) {
    const double plainMbps = static_cast<double>(bytes) / 1e6 / plain->seconds;
    std::printf("   %5.2f of plain", mbps / plainMbps);
  } else {
    std::printf("   %13s", "");
  }
  if (result.events) std::printf("   %9zu %s", result.events, result.unit);
  std::printf("   %s\n", result.intact ? "intact" : "DATA DIFFERS");
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 20.0;
  const std::string only = argc > 2 ? argv[2] : "";
  // A whole number of 2048-byte reads, so that the last read does not wait out the 100 ms
  // interval time-out: that is a fixed latency at the end of a burst, not a rate.
  const std::size_t reads = static_cast<std::size_t>(megabytes * 1e6) / 2048 + 1;
  const std::size_t size = reads * 2048;
  const std::vector<char> data = Payload(size);
  std::printf(
      "%zu bytes through pseudo-terminals; each figure is the best of 3 runs taken in turns\n\n",
      size);

  // The first case of each table is the plain loop the others are compared with.
  std::vector<std::vector<Case>> tables;
  if (only.empty() || only == "receive")
    tables.push_back({
        {"receive, plain read() loop", [&] { return PlainReceive(data); }},
        {"receive, engine, InputLen 2048", [&] { return EngineReceive(data, 2048); }},
        {"receive, engine, InputLen 1", [&] { return EngineReceive(data, 1); }},
    });
  if (only.empty() || only == "send")
    tables.push_back({
        {"send, plain write() loop", [&] { return PlainSend(data); }},
        {"send, engine, SendData 64 KiB", [&] { return EngineSend(data, 64 * 1024); }},
        {"send, engine, SendData 1 KiB", [&] { return EngineSend(data, 1024); }},
        {"send, engine, SendData whole", [&] { return EngineSend(data, size); }},
    });
  for (std::vector<Case>& table : tables) {
    RunInTurns(table);
    for (const Case& c : table)
      Row(c.what, size, c.best, &c == &table.front() ? nullptr : &table.front().best);
    std::printf("\n");
  }
  return 0;
}
