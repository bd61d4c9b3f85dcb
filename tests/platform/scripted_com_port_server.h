// An RFC 2217 server of the test's own on 127.0.0.1, for what a real server will not show on
// demand: values it sets otherwise, commands it leaves unanswered, a refusal of COM-PORT-OPTION,
// line-state and modem-state notices, flow control. A thread of its own takes the connection,
// agrees to the client's options (COM-PORT-OPTION as the test says), answers each command by the
// test's rule and records the data and the commands that came; the test queues what it sends.
//
// Threads: the server's thread does every socket call; the test's calls share the records and
// the queue with it under mutex_.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/com_port_option.h"
#include "platform/telnet_codec.h"
#include "tests/support/loopback_server.h"

namespace platform {

class ScriptedComPortServer : private TelnetReceiver {
 public:
  // What the server answers to a command: the value it sets, or nothing at all.
  using AnswerRule = std::function<std::optional<ComPortCommand>(const ComPortCommand&)>;
  static std::optional<ComPortCommand> SetsWhatIsAsked(const ComPortCommand& command) {
    return command;
  }

  explicit ScriptedComPortServer(bool takesComPortOption = true, AnswerRule rule = SetsWhatIsAsked);
  ~ScriptedComPortServer();

  std::string Name() const { return server_.Name("rfc2217"); }

  // The data that came (IAC undoubled) and the COM-PORT-OPTION commands, in order.
  std::string Data() const;
  std::vector<ComPortCommand> Commands() const;
  // Waits until `ready` holds for the records; false when the time ran out.
  bool WaitFor(const std::function<bool(const std::string& data,
                                        const std::vector<ComPortCommand>& commands)>& ready,
               std::chrono::milliseconds within = std::chrono::seconds(10));

  // Queues bytes to send as they are (data must have its IAC doubled).
  void SendRaw(std::vector<std::uint8_t> bytes);
  void SendData(std::string_view data);
  // A COM-PORT-OPTION message of the server's: code + 100, then the value bytes.
  void SendMessage(std::uint8_t code, std::vector<std::uint8_t> value);
  // Ends the connection after what is queued has gone.
  void Close();

 private:
  void Serve();
  void OnData(std::span<const std::uint8_t> bytes) override;
  void OnNegotiation(TelnetVerb verb, std::uint8_t option) override;
  void OnSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload) override;

  const bool takesComPortOption_;
  const AnswerRule rule_;
  test_support::LoopbackServer server_;  // the server's thread's alone once it runs

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string data_;
  std::vector<ComPortCommand> commands_;
  std::vector<std::uint8_t> outbox_;
  bool closing_ = false;
  bool stopping_ = false;

  std::thread thread_;  // last: started once everything above is made
};

}  // namespace platform
