// The commands awaiting the server's answer: an answer equal to the command is taken, another
// value is a refusal that names both, a missing one is overdue at the caller's time, and an
// answer nobody awaits is told apart.
#include "platform/com_port_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace platform {
namespace {

using Clock = ComPortRequests::Clock;
using Verdict = ComPortRequests::Verdict;
using VK = Verdict::Kind;
using std::chrono::milliseconds;

const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);
Clock::time_point At(int ms) {
  return kStart + milliseconds(ms);
}
constexpr milliseconds kAnswerTime{1000};

const ComPortCommand kRate9600{cpo::kSetBaudRate, 9600};
const ComPortCommand kRate19200{cpo::kSetBaudRate, 19200};
const ComPortCommand kDtrOn{cpo::kSetControl, cpo::kDtrOn};
const ComPortCommand kDtrOff{cpo::kSetControl, cpo::kDtrOff};
const ComPortCommand kRtsOn{cpo::kSetControl, cpo::kRtsOn};

// One step of a script: a command sent, an answer with the verdict expected, or a look at
// the overdue commands.
struct Send {
  int atMs;
  ComPortCommand command;
};
struct Answer {
  ComPortCommand answer;
  Verdict verdict;
};
struct Overdue {
  int atMs;
  std::vector<ComPortCommand> overdue;
};
using Step = std::variant<Send, Answer, Overdue>;

struct Script {
  std::string name;
  std::vector<Step> steps;
  bool waitingAtTheEnd;
};

const Script kScripts[] = {
    {"EqualAnswerTaken", {Send{0, kRate9600}, Answer{kRate9600, {VK::Taken, kRate9600}}}, false},
    {"OtherValueRefused",
     {Send{0, {cpo::kSetBaudRate, 921600}},
      Answer{{cpo::kSetBaudRate, 115200}, {VK::Refused, {cpo::kSetBaudRate, 921600}}}},
     false},
    {"AskingTakesAnyValue",
     {Send{0, {cpo::kSetParity, 0}},
      Answer{{cpo::kSetParity, cpo::kParityEven}, {VK::Taken, {cpo::kSetParity, 0}}}},
     false},
    {"AskingForDtrTakesOnOrOff",
     {Send{0, {cpo::kSetControl, cpo::kAskDtr}},
      Answer{kDtrOff, {VK::Taken, {cpo::kSetControl, cpo::kAskDtr}}}},
     false},
    {"MissingAnswerOverdueOnlyWhenDue",
     {Send{0, kRate9600}, Overdue{999, {}}, Overdue{1000, {kRate9600}}, Overdue{5000, {}}},
     false},
    {"LateAnswerIsUnasked",
     {Send{0, kRate9600}, Overdue{1000, {kRate9600}}, Answer{kRate9600, {VK::Unasked, {}}}},
     false},
    {"AnswerWithoutCommandIsUnasked", {Answer{kRate19200, {VK::Unasked, {}}}}, false},
    {"SameSettingAnsweredInOrder",
     {Send{0, kRate9600}, Send{10, kRate19200}, Answer{kRate9600, {VK::Taken, kRate9600}},
      Answer{kRate19200, {VK::Taken, kRate19200}}},
     false},
    {"SameSettingSecondRefused",
     {Send{0, kRate9600}, Send{10, kRate19200}, Answer{kRate9600, {VK::Taken, kRate9600}},
      Answer{kRate9600, {VK::Refused, kRate19200}}},
     false},
    // SET-CONTROL's settings are answered each on its own: an RTS answer is no DTR answer.
    {"ControlSettingsApart",
     {Send{0, kDtrOn}, Send{0, kRtsOn}, Answer{kRtsOn, {VK::Taken, kRtsOn}},
      Answer{kDtrOff, {VK::Refused, kDtrOn}}},
     false},
    {"OtherSettingsAnswerNothingAwaited",
     {Send{0, kDtrOn}, Answer{{cpo::kSetControl, cpo::kFlowNone}, {VK::Unasked, {}}},
      Overdue{1000, {kDtrOn}}},
     false},
    {"OverdueOldestFirstAndTheRestWait",
     {Send{0, kRate9600}, Send{100, kDtrOn}, Send{2000, kRtsOn},
      Overdue{1100, {kRate9600, kDtrOn}}},
     true},
    {"AnsweredNotOverdue",
     {Send{0, kRate9600}, Send{0, kDtrOn}, Answer{kDtrOn, {VK::Taken, kDtrOn}},
      Overdue{1000, {kRate9600}}},
     false},
    {"CommandsThatSetNothingNotAwaited",
     {Send{0, {cpo::kNotifyModemState, 0}}, Send{0, {cpo::kSetControl, 42}}, Overdue{1000, {}}},
     false},
};

class ComPortRequestsTest : public testing::TestWithParam<Script> {};

TEST_P(ComPortRequestsTest, Judges) {
  const Script& s = GetParam();
  ComPortRequests requests(kAnswerTime);
  for (std::size_t i = 0; i < s.steps.size(); ++i) {
    const Step& step = s.steps[i];
    if (const auto* send = std::get_if<Send>(&step)) {
      requests.Sent(send->command, At(send->atMs));
    } else if (const auto* answer = std::get_if<Answer>(&step)) {
      const Verdict verdict = requests.Answered(answer->answer);
      EXPECT_EQ(verdict.kind, answer->verdict.kind) << "step " << i;
      if (verdict.kind != VK::Unasked) {
        EXPECT_EQ(verdict.asked, answer->verdict.asked) << "step " << i;
      }
    } else {
      const auto& overdue = std::get<Overdue>(step);
      EXPECT_EQ(requests.TakeOverdue(At(overdue.atMs)), overdue.overdue) << "step " << i;
    }
  }
  EXPECT_EQ(requests.Waiting(), s.waitingAtTheEnd);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ComPortRequestsTest, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<Script>& param) {
                           return param.param.name;
                         });

TEST(ComPortRequestsTest, NextDueIsTheOldestCommandsDue) {
  ComPortRequests requests(kAnswerTime);
  EXPECT_EQ(requests.NextDue(), std::nullopt);
  requests.Sent(kRate9600, At(0));
  requests.Sent(kDtrOn, At(300));
  EXPECT_EQ(requests.NextDue(), At(1000));
  requests.Answered(kRate9600);
  EXPECT_EQ(requests.NextDue(), At(1300));
  requests.TakeOverdue(At(1300));
  EXPECT_EQ(requests.NextDue(), std::nullopt);
}

}  // namespace
}  // namespace platform
