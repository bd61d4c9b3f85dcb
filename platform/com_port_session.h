// One RFC 2217 connection's protocol, as a network serial port runs it: the Telnet stream
// decoded (data to the caller, negotiations answered, COM-PORT-OPTION messages taken), our
// opening requests, the line state sent as commands and the server's answers matched to them,
// and what the server's notices tell (line errors, modem lines, line events, flow control).
// Once the server takes COM-PORT-OPTION, the notice masks are set: every line error and every
// modem line. What the server sends is never more than data or a notice: a message that makes
// no sense is dropped and counted. Pure: the caller passes the time in and carries the bytes.
//
// Threads: none of its own; used by one thread at a time (the network device holds its lock).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/com_port_option.h"
#include "platform/com_port_requests.h"
#include "platform/com_port_server_state.h"
#include "platform/serial_device.h"
#include "platform/telnet_codec.h"
#include "platform/telnet_negotiation.h"

namespace platform {

// Where the data bytes of the stream go.
class ComPortDataSink {
 public:
  virtual void OnPortData(std::span<const std::uint8_t> bytes) = 0;

 protected:
  ~ComPortDataSink() = default;
};

class ComPortSession final : private TelnetReceiver {
 public:
  using Clock = std::chrono::steady_clock;

  // Answers are awaited for answerTime after their command was sent.
  explicit ComPortSession(Clock::duration answerTime);

  // Our requests, once at the start of the connection.
  void Start(std::vector<std::uint8_t>& out);
  // What the server sent, in any pieces: its data to `data`, our replies to `out`.
  void Receive(std::span<const std::uint8_t> chunk, Clock::time_point now, ComPortDataSink& data,
               std::vector<std::uint8_t>& out);

  // Whether the server has answered our request for COM-PORT-OPTION, and whether it agreed: only
  // then do commands go.
  bool PortControlDecided() const;
  bool PortControl() const { return negotiation_.ComPortControl(); }

  // The line state as far as we know it: the last one sent, with what the server answered.
  const LineState& lineState() const { return lineState_; }
  // Sends the commands that give the server's port `wanted` (those of the settings it has not
  // confirmed at that value) and awaits their answers. False, with nothing sent, for a state
  // no command can carry.
  bool SendLineState(const LineState& wanted, Clock::time_point now,
                     std::vector<std::uint8_t>& out);
  // A line state no command can reach (the server does not take COM-PORT-OPTION): kept as
  // asked, as a port whose settings do not apply keeps them.
  void KeepLineState(const LineState& state) { lineState_ = state; }
  // Every answer to the last SendLineState has come.
  bool LineStateAnswered() const;
  // When the answers to the last SendLineState are due.
  Clock::time_point LineStateDue() const { return lineStateDue_; }

  struct LineStateAnswer {
    enum class Kind : std::uint8_t { Taken, Refused, NoAnswer };
    Kind kind = Kind::Taken;
    ComPortCommand command;  // the first refused or unanswered, in sending order
  };
  // How the server answered the last SendLineState; an answer still missing is taken as none.
  LineStateAnswer CloseLineState(Clock::time_point now);

  // A command nobody waits for (DTR, RTS, break, purge), whose answer is still matched to it, so
  // that it is never taken for another command's.
  void SendCommand(const ComPortCommand& command, Clock::time_point now,
                   std::vector<std::uint8_t>& out);

  // What the server's notices told since these were last taken: line errors (kError*) and line
  // events (kEventErr with every error, kEventRlsd, kEventRing).
  std::uint32_t TakeErrors() { return std::exchange(errors_, 0); }
  std::uint32_t TakeEvents() { return std::exchange(events_, 0); }
  // The far end's lines (kModem*) as last notified; none before the first notice.
  std::optional<std::uint32_t> ModemLines() const { return modemLines_; }
  // The server asked us to hold our data (flow-control suspend) and has not resumed it.
  bool DataHeld() const { return dataHeld_; }
  // Messages dropped: subnegotiations the decoder could not take, and COM-PORT-OPTION messages
  // that make no sense.
  std::uint64_t Dropped() const { return decoder_.DroppedSubnegotiations() + malformed_; }

 private:
  enum class Awaited : std::uint8_t { None, Waiting, Taken, Refused, NoAnswer };

  void OnData(std::span<const std::uint8_t> bytes) override;
  void OnNegotiation(TelnetVerb verb, std::uint8_t option) override;
  void OnSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload) override;
  void OnAnswer(const ComPortCommand& answer);
  void OnModemState(std::uint8_t state);
  // Answers due by now that have not come: their settings are no longer known.
  void ExpireOverdue(Clock::time_point now);
  Awaited& AwaitedOf(ComPortSetting setting) { return awaited_[static_cast<std::size_t>(setting)]; }

  TelnetDecoder decoder_;
  TelnetNegotiation negotiation_;
  ComPortRequests requests_;
  ComPortServerState server_;
  Clock::duration answerTime_;

  // During Receive: where data goes and our replies go.
  ComPortDataSink* data_ = nullptr;
  std::vector<std::uint8_t>* out_ = nullptr;
  bool masksSent_ = false;

  LineState lineState_;
  // The last SendLineState's commands, in sending order, and how each setting of them stands.
  std::vector<ComPortCommand> lineStateSent_;
  std::array<Awaited, static_cast<std::size_t>(ComPortSetting::Purge) + 1> awaited_{};
  Clock::time_point lineStateDue_{};

  std::uint32_t errors_ = 0;
  std::uint32_t events_ = 0;
  std::optional<std::uint32_t> modemLines_;
  bool dataHeld_ = false;
  std::uint64_t malformed_ = 0;
};

// The line state a network port holds before the first write: 9600 baud, 8 data bits, no parity,
// one stop bit, DTR and RTS raised (as a terminal opens), Windows' record size.
LineState InitialNetworkLineState();

}  // namespace platform
