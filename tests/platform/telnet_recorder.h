// What a Telnet decoder reported, kept in order, with data runs joined so that a stream split
// anywhere records the same as whole.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "platform/telnet_codec.h"

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// Converts char by char, so "\xff" becomes 255 even where char is signed. A plain literal ends at
// its first zero byte; pass a string_view with a length to keep zeros.
inline Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}
inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Equality compares all four fields, so the ones a kind does not use must hold the same fixed
// values everywhere. The factories below see to that: a data event has verb Will and option 0.
struct TelnetEvent {
  enum class Kind : std::uint8_t { Data, Negotiation, Subnegotiation };
  Kind kind = Kind::Data;
  TelnetVerb verb = TelnetVerb::Will;
  std::uint8_t option = 0;
  Bytes bytes;  // the data, or the subnegotiation's payload

  static TelnetEvent Data(Bytes bytes) { return {Kind::Data, TelnetVerb::Will, 0, bytes}; }
  static TelnetEvent Negotiation(TelnetVerb verb, std::uint8_t option) {
    return {Kind::Negotiation, verb, option, {}};
  }
  static TelnetEvent Sub(std::uint8_t option, Bytes payload) {
    return {Kind::Subnegotiation, TelnetVerb::Will, option, payload};
  }
  bool operator==(const TelnetEvent&) const = default;
};

// Bytes 255 and 1 as data print as "data[ 255 1 ]"; a negotiation has no bytes and returns early.
inline std::ostream& operator<<(std::ostream& out, const TelnetEvent& event) {
  switch (event.kind) {
    case TelnetEvent::Kind::Data:
      out << "data[";
      break;
    case TelnetEvent::Kind::Negotiation:
      return out << "verb " << int(event.verb) << " option " << int(event.option);
    case TelnetEvent::Kind::Subnegotiation:
      out << "sub " << int(event.option) << " [";
      break;
  }
  // Without the cast a uint8_t would print as a character.
  for (const std::uint8_t byte : event.bytes)
    out << ' ' << int(byte);
  return out << " ]";
}

class TelnetRecorder : public TelnetReceiver {
 public:
  std::vector<TelnetEvent> events;

  void OnData(std::span<const std::uint8_t> bytes) override {
    if (bytes.empty()) empties++;
    // "ab" then "c" gives one event of three bytes, but a negotiation between them leaves two. An
    // empty call also opens an event here if the last one is not data.
    if (events.empty() || events.back().kind != TelnetEvent::Kind::Data)
      events.push_back(TelnetEvent::Data({}));
    events.back().bytes.insert(events.back().bytes.end(), bytes.begin(), bytes.end());
  }
  void OnNegotiation(TelnetVerb verb, std::uint8_t option) override {
    events.push_back(TelnetEvent::Negotiation(verb, option));
  }
  void OnSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload) override {
    // Copied because the span does not own its bytes.
    events.push_back(TelnetEvent::Sub(option, Bytes(payload.begin(), payload.end())));
  }

  // Counted apart, since joining hides an empty call that follows data.
  int empties = 0;  // data calls with nothing in them
};

}  // namespace platform
