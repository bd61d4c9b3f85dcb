// The Telnet byte stream (RFC 854, RFC 855) of a network serial port: the decoder splits what the
// server sends into data, option negotiations and subnegotiations, in stream order, keeping its
// place from one chunk to the next; the encoders make what we send (data with IAC doubled,
// negotiations, subnegotiations).
//
// Carriage returns: we negotiate BINARY both ways, where the data is taken as it is. Until it is
// agreed, the bytes are taken as they are too (a CR NUL stays CR NUL): the serial line behind
// the server is a byte stream, and a server that will not agree to BINARY still sends its
// bytes unchanged in practice.
//
// Threads: none of its own; a decoder is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

namespace telnet {
inline constexpr std::uint8_t kSe = 240;   // end of a subnegotiation
inline constexpr std::uint8_t kNop = 241;  // no operation
inline constexpr std::uint8_t kSb = 250;   // start of a subnegotiation
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kIac = 255;  // interpret as command

// Options this program negotiates.
inline constexpr std::uint8_t kBinary = 0;
inline constexpr std::uint8_t kSuppressGoAhead = 3;
inline constexpr std::uint8_t kComPortOption = 44;  // RFC 2217
}  // namespace telnet

enum class TelnetVerb : std::uint8_t {
  Will = telnet::kWill,
  Wont = telnet::kWont,
  Do = telnet::kDo,
  Dont = telnet::kDont,
};

// What the decoder found, in the order of the stream. The spans point into the decoder's input
// or its own buffer and are valid only during the call.
class TelnetReceiver {
 public:
  virtual void OnData(std::span<const std::uint8_t> bytes) = 0;
  virtual void OnNegotiation(TelnetVerb verb, std::uint8_t option) = 0;
  // IAC SB <option> <payload> IAC SE, with IAC IAC in the payload made one 0xFF.
  virtual void OnSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload) = 0;

 protected:
  ~TelnetReceiver() = default;
};

class TelnetDecoder {
 public:
  // Longer subnegotiations are dropped: no COM-PORT-OPTION message comes near it (the longest,
  // a baud rate, has 5 bytes).
  static constexpr std::size_t kMaxSubnegotiation = 64;

  // Decodes one chunk. A chunk may end anywhere, even between IAC and what follows it.
  // Commands other than negotiations and subnegotiations (NOP, GA, DM, ...) are consumed.
  void Feed(std::span<const std::uint8_t> chunk, TelnetReceiver& receiver);

  // Subnegotiations dropped so far: longer than kMaxSubnegotiation payload bytes, without an
  // option byte, or broken by IAC and a byte that is neither SE nor IAC. In the last case the
  // subnegotiation ends there and IAC and that byte are taken as a command outside it, so what
  // follows is read as the server meant it.
  std::uint64_t DroppedSubnegotiations() const { return dropped_; }

 private:
  enum class State : std::uint8_t { Data, Iac, Verb, Sub, SubIac };

  void Collect(const std::uint8_t* begin, const std::uint8_t* end);
  void EndSubnegotiation(TelnetReceiver& receiver);
  void DropSubnegotiation();

  State state_ = State::Data;
  std::uint8_t verb_ = 0;
  // The option byte and the payload of the subnegotiation being read.
  std::uint8_t sub_[1 + kMaxSubnegotiation] = {};
  std::size_t subLength_ = 0;
  bool subTooLong_ = false;
  std::uint64_t dropped_ = 0;
};

// Appends data to send, with each 0xFF doubled.
void AppendTelnetData(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);
// Appends IAC <verb> <option>.
void AppendTelnetNegotiation(TelnetVerb verb, std::uint8_t option, std::vector<std::uint8_t>& out);
// Appends IAC SB <option> <payload> IAC SE, with IAC doubled in the option and the payload.
void AppendTelnetSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload,
                                std::vector<std::uint8_t>& out);

}  // namespace platform
