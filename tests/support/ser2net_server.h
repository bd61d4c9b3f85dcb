// ser2net (Debian's package `ser2net`) started by the test on 127.0.0.1, serving one serial
// device (a pseudo-terminal's slave) over RFC 2217 or raw TCP: a network serial server that
// nobody here wrote. Its configuration goes into a folder of its own in the temp folder; it runs
// in the foreground, and is ended by Stop or when the object goes. ser2net opens the device only
// while a client is connected, at the line settings the configuration gives (9600 baud, 8 data
// bits, no parity, one stop bit). Under Wine (ser2net_server_win32.cpp) it is the host's
// program, started through Wine's start /unix, serving the Unix end of the test line's COM port.
//
// Threads: one thread at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace test_support {

class PtyPair;

// The device ser2net is to serve so that the pair's master is its far end: the slave's path on
// Linux; under Wine the Unix path of the test line's COM end (empty when the script names none).
std::string Ser2netDeviceOf(const PtyPair& pty);

class Ser2netServer {
 public:
  enum class Accepter { Rfc2217, RawTcp };

  // Starts it and waits until it listens, on `port` (0: one the system picks; a server started
  // again on the port of one stopped comes back where its clients look); throws
  // std::runtime_error, with the reason and its log, when it does not.
  Ser2netServer(const std::string& devicePath, Accepter accepter, std::uint16_t port = 0);
  ~Ser2netServer();
  Ser2netServer(const Ser2netServer&) = delete;
  Ser2netServer& operator=(const Ser2netServer&) = delete;

  // Where ser2net is (a Unix path); empty when it is not installed.
  static std::string Program();

  std::uint16_t port() const { return port_; }
  // The port's name for OpenSerialDevice: "rfc2217://127.0.0.1:<port>" or "tcp://...".
  std::string PortName() const;
  // Ends it (SIGTERM, then SIGKILL after 5 s) and waits for its end.
  void Stop();
  bool Running() const { return pid_ > 0; }
  std::string Log() const;

 private:
  bool Listening() const;

  Accepter accepter_;
  std::filesystem::path folder_;  // as this program opens it
  std::uint16_t port_ = 0;
  int pid_ = -1;  // ser2net's process on the host
};

}  // namespace test_support
