// What a network serial port's server may send, any bytes: never a crash, never a read or write
// out of bounds, and the same events whether the stream comes whole or in chunks cut anywhere,
// equal to those of a plain reading of the whole stream written here without the decoder's
// states. Each subnegotiation goes on to the COM-PORT-OPTION decoder and each negotiation to
// the negotiation, which answer within their bounds. The same bytes as data to send come back
// through the encoder and the decoder unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/com_port_option.h"
#include "platform/com_port_requests.h"
#include "platform/telnet_codec.h"
#include "platform/telnet_negotiation.h"

namespace {

using platform::TelnetVerb;
using Bytes = std::vector<std::uint8_t>;
namespace telnet = platform::telnet;

struct Event {
  int kind;  // 0 data, 1 negotiation, 2 subnegotiation
  std::uint8_t verb;
  std::uint8_t option;
  Bytes bytes;
  bool operator==(const Event&) const = default;
};

struct Events {
  std::vector<Event> list;
  std::uint64_t dropped = 0;

  void Data(std::uint8_t byte) {
    if (list.empty() || list.back().kind != 0) list.push_back({0, 0, 0, {}});
    list.back().bytes.push_back(byte);
  }
};

class Recorder : public platform::TelnetReceiver {
 public:
  Events events;

  void OnData(std::span<const std::uint8_t> bytes) override {
    if (bytes.empty()) std::abort();
    for (const std::uint8_t byte : bytes)
      events.Data(byte);
  }
  void OnNegotiation(TelnetVerb verb, std::uint8_t option) override {
    events.list.push_back({1, static_cast<std::uint8_t>(verb), option, {}});
  }
  void OnSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload) override {
    if (payload.size() > platform::TelnetDecoder::kMaxSubnegotiation) std::abort();
    events.list.push_back({2, 0, option, Bytes(payload.begin(), payload.end())});
  }
};

// The whole stream read in one pass by index; what is cut off at the end is left unread.
Events ReadWhole(std::span<const std::uint8_t> in) {
  Events events;
  std::size_t i = 0;
  const std::size_t n = in.size();
  bool afterIac = false;
  while (i < n) {
    if (!afterIac) {
      const std::uint8_t byte = in[i++];
      if (byte == telnet::kIac) {
        afterIac = true;
      } else {
        events.Data(byte);
      }
      continue;
    }
    afterIac = false;
    const std::uint8_t command = in[i++];
    if (command == telnet::kIac) {
      events.Data(0xFF);
    } else if (command >= telnet::kWill) {
      if (i == n) break;
      events.list.push_back({1, command, in[i++], {}});
    } else if (command == telnet::kSb) {
      Bytes sub;
      while (i < n) {
        const std::uint8_t byte = in[i++];
        if (byte != telnet::kIac) {
          sub.push_back(byte);
          continue;
        }
        if (i == n) break;
        const std::uint8_t next = in[i];
        if (next == telnet::kIac) {
          sub.push_back(0xFF);
          ++i;
        } else if (next == telnet::kSe) {
          ++i;
          if (sub.empty() || sub.size() > 1 + platform::TelnetDecoder::kMaxSubnegotiation) {
            ++events.dropped;
          } else {
            events.list.push_back({2, 0, sub[0], Bytes(sub.begin() + 1, sub.end())});
          }
          break;
        } else {
          ++events.dropped;  // the SE was lost: `next` is a command after an IAC
          afterIac = true;
          break;
        }
      }
    }
  }
  return events;
}

// Chunk lengths from a generator seeded by the input, so each input has its own cuts.
std::vector<std::size_t> Cuts(std::span<const std::uint8_t> in) {
  std::uint32_t state = 2166136261u;
  for (const std::uint8_t byte : in)
    state = (state ^ byte) * 16777619u;
  std::vector<std::size_t> lengths;
  std::size_t total = 0;
  while (total < in.size()) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const std::size_t length = state % 9;  // empty chunks too
    lengths.push_back(length);
    total += length;
  }
  return lengths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> in(data, size);

  platform::TelnetDecoder whole;
  Recorder wholeEvents;
  whole.Feed(in, wholeEvents);
  wholeEvents.events.dropped = whole.DroppedSubnegotiations();

  platform::TelnetDecoder chunked;
  Recorder chunkedEvents;
  std::size_t at = 0;
  for (const std::size_t length : Cuts(in)) {
    const std::size_t taken = length < size - at ? length : size - at;
    chunked.Feed(in.subspan(at, taken), chunkedEvents);
    at += taken;
  }
  chunkedEvents.events.dropped = chunked.DroppedSubnegotiations();

  const Events plain = ReadWhole(in);
  if (!(wholeEvents.events.list == plain.list) || wholeEvents.events.dropped != plain.dropped)
    std::abort();
  if (!(chunkedEvents.events.list == plain.list) || chunkedEvents.events.dropped != plain.dropped)
    std::abort();

  // What the events lead to: each negotiation gets at most one answer of three bytes, and each
  // COM-PORT-OPTION answer names a setting.
  platform::TelnetNegotiation negotiation;
  Bytes answers;
  negotiation.Start(answers);
  platform::ComPortRequests requests(std::chrono::seconds(1));
  for (const Event& event : plain.list) {
    if (event.kind == 1) {
      const std::size_t before = answers.size();
      negotiation.Receive(static_cast<TelnetVerb>(event.verb), event.option, answers);
      if (answers.size() - before != 0 && answers.size() - before != 3) std::abort();
    } else if (event.kind == 2 && event.option == telnet::kComPortOption) {
      const platform::ComPortMessage message = platform::DecodeComPortMessage(event.bytes);
      if (message.kind == platform::ComPortMessage::Kind::Answer) {
        if (!platform::SettingOf(message.answer)) std::abort();
        requests.Answered(message.answer);
      }
    }
  }

  // The input as data to send: encoded and decoded, it is itself.
  Bytes encoded;
  platform::AppendTelnetData(in, encoded);
  platform::TelnetDecoder back;
  Recorder backEvents;
  back.Feed(encoded, backEvents);
  const std::vector<Event> expected =
      size == 0 ? std::vector<Event>{} : std::vector<Event>{{0, 0, 0, Bytes(in.begin(), in.end())}};
  if (!(backEvents.events.list == expected)) std::abort();
  return 0;
}
