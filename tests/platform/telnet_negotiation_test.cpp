// The option negotiation with the server: what we ask at the start, what we answer to each
// request (once, never to a request that changes nothing), and that neither two of us nor a
// server that asks again after every refusal keep the line busy.
#include "platform/telnet_negotiation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/platform/telnet_recorder.h"

namespace platform {
namespace {

using namespace telnet;
using V = TelnetVerb;

constexpr std::uint8_t kEcho = 1, kTerminalType = 24;

Bytes Verbs(std::initializer_list<std::pair<V, std::uint8_t>> verbs) {
  Bytes out;
  for (const auto& [verb, option] : verbs)
    AppendTelnetNegotiation(verb, option, out);
  return out;
}

const Bytes kOurRequests = Verbs({{V::Will, kComPortOption},
                                  {V::Will, kBinary},
                                  {V::Do, kBinary},
                                  {V::Will, kSuppressGoAhead},
                                  {V::Do, kSuppressGoAhead}});

TEST(TelnetNegotiationTest, StartAsksForOurOptions) {
  TelnetNegotiation negotiation;
  Bytes out;
  negotiation.Start(out);
  EXPECT_EQ(out, kOurRequests);
  EXPECT_FALSE(negotiation.Settled());
  EXPECT_FALSE(negotiation.ComPortControl());

  out.clear();
  negotiation.Start(out);  // asking again while waiting asks nothing
  EXPECT_TRUE(out.empty());
}

struct Script {
  std::string name;
  bool start;                                      // we sent our requests first
  std::vector<std::pair<V, std::uint8_t>> server;  // what the server sends, in order
  Bytes answers;                                   // all we send in answer
  std::vector<std::uint8_t> ours, servers;         // options on at the end, each side
  bool settled;
};

const Script kScripts[] = {
    {"ServerAgreesToAll",
     true,
     {{V::Do, kComPortOption},
      {V::Do, kBinary},
      {V::Will, kBinary},
      {V::Do, kSuppressGoAhead},
      {V::Will, kSuppressGoAhead}},
     {},
     {kBinary, kSuppressGoAhead, kComPortOption},
     {kBinary, kSuppressGoAhead},
     true},
    {"ServerRefusesComPortControl",
     true,
     {{V::Dont, kComPortOption},
      {V::Do, kBinary},
      {V::Will, kBinary},
      {V::Do, kSuppressGoAhead},
      {V::Will, kSuppressGoAhead}},
     {},
     {kBinary, kSuppressGoAhead},
     {kBinary, kSuppressGoAhead},
     true},
    {"RepeatedAgreementAnsweredNever",
     true,
     {{V::Do, kBinary}, {V::Do, kBinary}, {V::Will, kBinary}, {V::Will, kBinary}},
     {},
     {kBinary},
     {kBinary},
     false},
    {"UnknownOptionsRefused",
     true,
     {{V::Will, kEcho}, {V::Do, kTerminalType}},
     Verbs({{V::Dont, kEcho}, {V::Wont, kTerminalType}}),
     {},
     {},
     false},
    {"RepeatedUnknownRequestRefusedOnce",
     false,
     {{V::Will, kEcho}, {V::Will, kEcho}, {V::Do, kTerminalType}, {V::Do, kTerminalType}},
     Verbs({{V::Dont, kEcho}, {V::Wont, kTerminalType}}),
     {},
     {},
     true},
    {"RequestAfterOffIsNewAndRefusedAgain",
     false,
     {{V::Will, kEcho}, {V::Wont, kEcho}, {V::Will, kEcho}},
     Verbs({{V::Dont, kEcho}, {V::Dont, kEcho}}),
     {},
     {},
     true},
    {"ServerAsksFirst",
     false,
     {{V::Will, kBinary}, {V::Do, kComPortOption}, {V::Will, kBinary}},
     Verbs({{V::Do, kBinary}, {V::Will, kComPortOption}}),
     {kComPortOption},
     {kBinary},
     true},
    {"ServersOwnComPortOptionAccepted",
     true,
     {{V::Will, kComPortOption}},
     Verbs({{V::Do, kComPortOption}}),
     {},
     {kComPortOption},
     false},
    {"ServerTurnsBinaryOffAndOnAgain",
     true,
     {{V::Will, kBinary}, {V::Wont, kBinary}, {V::Will, kBinary}},
     Verbs({{V::Dont, kBinary}, {V::Do, kBinary}}),
     {},
     {kBinary},
     false},
    {"OffForWhatIsOffNotAnswered",
     false,
     {{V::Dont, kEcho}, {V::Wont, kEcho}, {V::Dont, kBinary}},
     {},
     {},
     {},
     true},
    {"ServerRefusesEverything",
     true,
     {{V::Dont, kComPortOption},
      {V::Dont, kBinary},
      {V::Wont, kBinary},
      {V::Dont, kSuppressGoAhead},
      {V::Wont, kSuppressGoAhead}},
     {},
     {},
     {},
     true},
};

class TelnetNegotiationScriptTest : public testing::TestWithParam<Script> {};

TEST_P(TelnetNegotiationScriptTest, AnswersAsDue) {
  const Script& s = GetParam();
  TelnetNegotiation negotiation;
  Bytes out;
  if (s.start) negotiation.Start(out);
  out.clear();
  for (const auto& [verb, option] : s.server)
    negotiation.Receive(verb, option, out);
  EXPECT_EQ(out, s.answers);
  for (int option = 0; option < 256; ++option) {
    const auto o = static_cast<std::uint8_t>(option);
    EXPECT_EQ(negotiation.OursEnabled(o), std::count(s.ours.begin(), s.ours.end(), o) == 1)
        << "our option " << option;
    EXPECT_EQ(negotiation.ServersEnabled(o), std::count(s.servers.begin(), s.servers.end(), o) == 1)
        << "server's option " << option;
  }
  EXPECT_EQ(negotiation.Settled(), s.settled);
  EXPECT_EQ(negotiation.ComPortControl(),
            std::count(s.ours.begin(), s.ours.end(), kComPortOption) == 1);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TelnetNegotiationScriptTest, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<Script>& param) {
                           return param.param.name;
                         });

// Hands each side's negotiations to a negotiation of its own.
class Relay : public TelnetRecorder {
 public:
  void AnswerWith(TelnetNegotiation& negotiation, Bytes& out) {
    for (const TelnetEvent& event : events)
      if (event.kind == TelnetEvent::Kind::Negotiation)
        negotiation.Receive(event.verb, event.option, out);
    events.clear();
  }
};

// Two of us, each the other's server: both ask at once, and the line falls quiet with every
// option both want on.
TEST(TelnetNegotiationTest, TwoOfUsAgreeAndFallQuiet) {
  TelnetNegotiation a, b;
  Bytes toB, toA;
  a.Start(toB);
  b.Start(toA);
  TelnetDecoder decodeAtA, decodeAtB;
  Relay atA, atB;
  int rounds = 0;
  while ((!toA.empty() || !toB.empty()) && rounds < 10) {
    decodeAtA.Feed(toA, atA);
    decodeAtB.Feed(toB, atB);
    toA.clear();
    toB.clear();
    atA.AnswerWith(a, toB);
    atB.AnswerWith(b, toA);
    ++rounds;
  }
  // The requests cross and answer each other; each side's offer of COM-PORT-OPTION, which the
  // other did not ask for, takes one more answer.
  EXPECT_LE(rounds, 2);
  for (TelnetNegotiation* n : {&a, &b}) {
    EXPECT_TRUE(n->Settled());
    EXPECT_TRUE(n->ComPortControl());
    EXPECT_TRUE(n->OursEnabled(kBinary));
    EXPECT_TRUE(n->ServersEnabled(kBinary));
    EXPECT_TRUE(n->OursEnabled(kSuppressGoAhead));
    EXPECT_TRUE(n->ServersEnabled(kSuppressGoAhead));
  }
}

// A server that answers each refusal by asking again (for an option of its own and for ours)
// gets one refusal each, and the exchange ends.
TEST(TelnetNegotiationTest, ServerThatAsksAfterEachRefusalIsAnsweredOnce) {
  TelnetNegotiation negotiation;
  Bytes sent;
  negotiation.Start(sent);
  sent.clear();
  Bytes fromServer = Verbs({{V::Will, kEcho}, {V::Do, kTerminalType}});
  int answers = 0;
  for (int round = 0; round < 20 && !fromServer.empty(); ++round) {
    TelnetDecoder decoder;
    Relay relay;
    decoder.Feed(fromServer, relay);
    Bytes out;
    relay.AnswerWith(negotiation, out);
    answers += static_cast<int>(out.size() / 3);
    // The server asks again for each option we refused.
    fromServer.clear();
    Relay seen;
    TelnetDecoder ours;
    ours.Feed(out, seen);
    for (const TelnetEvent& event : seen.events) {
      if (event.verb == V::Dont) AppendTelnetNegotiation(V::Will, event.option, fromServer);
      if (event.verb == V::Wont) AppendTelnetNegotiation(V::Do, event.option, fromServer);
    }
  }
  EXPECT_EQ(answers, 2);
  EXPECT_FALSE(negotiation.ServersEnabled(kEcho));
  EXPECT_FALSE(negotiation.OursEnabled(kTerminalType));
}

}  // namespace
}  // namespace platform
