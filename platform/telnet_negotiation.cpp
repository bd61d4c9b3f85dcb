#include "platform/telnet_negotiation.h"

#include <algorithm>

namespace platform {
namespace {

// The options we agree to, on either side.
bool Agreeable(std::uint8_t option) {
  return option == telnet::kBinary || option == telnet::kSuppressGoAhead ||
         option == telnet::kComPortOption;
}

}  // namespace

void TelnetNegotiation::Start(std::vector<std::uint8_t>& out) {
  auto askOurs = [&](std::uint8_t option) {
    if (ours_[option].state != State::No) return;
    ours_[option].state = State::WantYes;
    AppendTelnetNegotiation(TelnetVerb::Will, option, out);
  };
  auto askServers = [&](std::uint8_t option) {
    if (servers_[option].state != State::No) return;
    servers_[option].state = State::WantYes;
    AppendTelnetNegotiation(TelnetVerb::Do, option, out);
  };
  askOurs(telnet::kComPortOption);
  askOurs(telnet::kBinary);
  askServers(telnet::kBinary);
  askOurs(telnet::kSuppressGoAhead);
  askServers(telnet::kSuppressGoAhead);
}

void TelnetNegotiation::Receive(TelnetVerb verb, std::uint8_t option,
                                std::vector<std::uint8_t>& out) {
  switch (verb) {
    case TelnetVerb::Will:
    case TelnetVerb::Wont:
      Answer(servers_[option], verb == TelnetVerb::Will, Agreeable(option), TelnetVerb::Do,
             TelnetVerb::Dont, option, out);
      break;
    case TelnetVerb::Do:
    case TelnetVerb::Dont:
      Answer(ours_[option], verb == TelnetVerb::Do, Agreeable(option), TelnetVerb::Will,
             TelnetVerb::Wont, option, out);
      break;
  }
}

void TelnetNegotiation::Answer(Side& side, bool on, bool accepted, TelnetVerb yes, TelnetVerb no,
                               std::uint8_t option, std::vector<std::uint8_t>& out) {
  if (!on) {
    side.refused = false;
    // Off while on: we agree (RFC 854: a demand to turn off is always taken). Off while we
    // asked: the server refused. Off while off: nothing to say.
    if (side.state == State::Yes) AppendTelnetNegotiation(no, option, out);
    side.state = State::No;
    return;
  }
  switch (side.state) {
    case State::Yes:
      break;  // already on
    case State::WantYes:
      side.state = State::Yes;  // the answer to our request
      break;
    case State::No:
      if (accepted) {
        side.state = State::Yes;
        AppendTelnetNegotiation(yes, option, out);
      } else if (!side.refused) {
        side.refused = true;
        AppendTelnetNegotiation(no, option, out);
      }
      break;
  }
}

bool TelnetNegotiation::Settled() const {
  auto waiting = [](const Side& side) { return side.state == State::WantYes; };
  return std::none_of(ours_.begin(), ours_.end(), waiting) &&
         std::none_of(servers_.begin(), servers_.end(), waiting);
}

}  // namespace platform
