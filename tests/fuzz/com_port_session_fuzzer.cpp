// What a network serial port's server may send, any bytes, to one RFC 2217 session while line
// states go out and their answers are awaited: never a crash, never a read or write out of
// bounds, the data that comes out exactly the data of the stream (what the decoder alone finds),
// our replies bounded by what came, and the line state's answer always one of its kinds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/com_port_session.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = platform::ComPortSession::Clock;

class Collector : public platform::ComPortDataSink {
 public:
  void OnPortData(std::span<const std::uint8_t> bytes) override {
    if (bytes.empty()) std::abort();
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  Bytes data;
};

class DataOnly : public platform::TelnetReceiver {
 public:
  void OnData(std::span<const std::uint8_t> bytes) override {
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  void OnNegotiation(platform::TelnetVerb, std::uint8_t) override {}
  void OnSubnegotiation(std::uint8_t, std::span<const std::uint8_t>) override {}
  Bytes data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte says where the stream is cut and a line state sent between the pieces.
  const std::size_t cut = size > 1 ? data[0] % size : 0;
  const std::span<const std::uint8_t> stream(data + 1, size - 1);
  const std::size_t at = cut < stream.size() ? cut : stream.size();

  platform::ComPortSession session(std::chrono::milliseconds(1000));
  Collector collected;
  Bytes replies;
  session.Start(replies);
  const std::size_t opening = replies.size();
  const Clock::time_point start = Clock::time_point() + std::chrono::hours(1);
  session.Receive(stream.first(at), start, collected, replies);

  platform::LineState state = platform::InitialNetworkLineState();
  state.baudRate = 1200u + data[0];
  state.byteSize = static_cast<std::uint8_t>(5 + data[0] % 4);
  Bytes commands;
  session.SendLineState(state, start, commands);
  session.Receive(stream.subspan(at), start + std::chrono::milliseconds(10), collected, replies);
  const platform::ComPortSession::LineStateAnswer answer =
      session.CloseLineState(start + std::chrono::milliseconds(2000));
  if (static_cast<int>(answer.kind) > 2) std::abort();

  platform::TelnetDecoder decoder;
  DataOnly plain;
  decoder.Feed(stream, plain);
  if (collected.data != plain.data) std::abort();
  // Each negotiation of three bytes gets at most one answer of three; the notice masks go once.
  if (replies.size() > opening + stream.size() + 32) std::abort();
  if (session.Dropped() > stream.size()) std::abort();
  return 0;
}
