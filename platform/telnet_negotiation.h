// The Telnet option negotiation of a network serial port (RFC 1143's rules for the states we
// use). We ask for COM-PORT-OPTION on our side (RFC 2217), BINARY and SUPPRESS-GO-AHEAD both
// ways; we agree to those when the server asks first, and to the server's own COM-PORT-OPTION;
// every other option is refused.
//
// No loops: a request for what is already so gets no answer, and an option refused once is not
// refused again until the server has said it is off (WONT or DONT), so a server that answers a
// refusal by asking again is answered once. We never ask to turn an option off, so the states
// "wants no" and RFC 1143's queue never arise.
//
// Threads: none of its own; used by one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/telnet_codec.h"

namespace platform {

class TelnetNegotiation {
 public:
  // Appends our requests, once at the start of the connection.
  void Start(std::vector<std::uint8_t>& out);
  // One negotiation from the server; appends our answer, if one is due.
  void Receive(TelnetVerb verb, std::uint8_t option, std::vector<std::uint8_t>& out);

  // We do the option: we said WILL and the server DO, in either order.
  bool OursEnabled(std::uint8_t option) const { return ours_[option].state == State::Yes; }
  // The server does the option: it said WILL and we DO.
  bool ServersEnabled(std::uint8_t option) const { return servers_[option].state == State::Yes; }
  // No request of ours waits for the server's answer.
  bool Settled() const;
  // Our request to do the option waits for the server's answer.
  bool OursAsked(std::uint8_t option) const { return ours_[option].state == State::WantYes; }
  // The server takes COM-PORT-OPTION commands from us.
  bool ComPortControl() const { return OursEnabled(telnet::kComPortOption); }

 private:
  enum class State : std::uint8_t { No, Yes, WantYes };
  struct Side {
    State state = State::No;
    bool refused = false;  // we have refused the server's request and it has not said off since
  };

  // One side of one option: `on` is WILL for the server's side, DO for ours; `yes` and `no`
  // are our answers (DO/DONT for the server's side, WILL/WONT for ours).
  static void Answer(Side& side, bool on, bool accepted, TelnetVerb yes, TelnetVerb no,
                     std::uint8_t option, std::vector<std::uint8_t>& out);

  std::array<Side, 256> ours_{};
  std::array<Side, 256> servers_{};
};

}  // namespace platform
