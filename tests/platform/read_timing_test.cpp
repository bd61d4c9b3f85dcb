// Windows' time-out rules for reads and writes, as the layer keeps them on Linux.
#include "platform/read_timing.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using std::chrono::milliseconds;

constexpr std::uint32_t kMax = 0xFFFFFFFFu;
const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);
const Clock::time_point kNever = Clock::time_point::max();

Clock::time_point At(int ms) {
  return kStart + milliseconds(ms);
}

struct ReadCase {
  std::string name;
  Timeouts timeouts;
  std::uint32_t count;
  std::uint32_t gathered;
  int lastGatheredMs;  // since the start
  int nowMs;           // since the start
  bool complete;
  Clock::time_point wakeAt;  // when not complete
};

class ReadTimingTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTimingTest, DecidesLikeWindows) {
  const ReadCase& c = GetParam();
  const ReadTiming timing(c.timeouts, c.count, kStart);
  const ReadStep step = timing.Next(c.gathered, At(c.lastGatheredMs), At(c.nowMs));
  EXPECT_EQ(step.complete, c.complete);
  if (!c.complete) {
    EXPECT_EQ(step.wakeAt, c.wakeAt);
  }
}

// Timeouts: {readInterval, readTotalMultiplier, readTotalConstant, write...}
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadTimingTest,
    testing::Values(
        // The engine's default: interval 100 ms, no totals.
        ReadCase{"IntervalWaitsForTheFirstByteForever", {100, 0, 0}, 1, 0, 0, 5000, false, kNever},
        ReadCase{"IntervalCompletesWhenAllCame", {100, 0, 0}, 4, 4, 0, 0, true, {}},
        ReadCase{"IntervalRunsFromTheLastByte", {100, 0, 0}, 8, 3, 50, 120, false, At(150)},
        ReadCase{"IntervalEndsAShortReadWhenQuiet", {100, 0, 0}, 8, 3, 50, 150, true, {}},
        ReadCase{
            "BytesWaitingAtTheStartCountFromTheStart", {100, 0, 0}, 8, 3, -500, 99, false, At(100)},
        // No time-outs at all: only n bytes end the read.
        ReadCase{"NoTimeoutsWaitForAll", {0, 0, 0}, 8, 7, 0, 100000, false, kNever},
        ReadCase{"NoTimeoutsCompleteWithAll", {0, 0, 0}, 8, 8, 0, 100000, true, {}},
        // Total time-outs: multiplier * n + constant, and they can end a read empty.
        ReadCase{"TotalPending", {0, 10, 50}, 5, 0, 0, 99, false, At(100)},
        ReadCase{"TotalEndsEmpty", {0, 10, 50}, 5, 0, 0, 100, true, {}},
        ReadCase{"TotalEndsShort", {0, 0, 30}, 5, 2, 10, 30, true, {}},
        ReadCase{"IntervalBeforeTotal", {20, 0, 1000}, 5, 1, 10, 15, false, At(30)},
        ReadCase{"TotalBeforeInterval", {500, 0, 100}, 5, 1, 10, 15, false, At(100)},
        // Interval MAXDWORD with no totals: what is there, at once, even nothing.
        ReadCase{"ImmediateWithNothing", {kMax, 0, 0}, 5, 0, 0, 0, true, {}},
        ReadCase{"ImmediateWithSome", {kMax, 0, 0}, 5, 2, 0, 0, true, {}},
        // Interval and multiplier MAXDWORD with a constant: bytes at once, else the first one.
        ReadCase{"FirstByteWaitsUpToTheConstant", {kMax, kMax, 200}, 5, 0, 0, 10, false, At(200)},
        ReadCase{"FirstByteEndsOnTheFirstByte", {kMax, kMax, 200}, 5, 1, 10, 10, true, {}},
        ReadCase{"FirstByteEndsEmptyAtTheConstant", {kMax, kMax, 200}, 5, 0, 0, 200, true, {}},
        // A constant of MAXDWORD is not that case: the totals are simply very long.
        ReadCase{"MaxTotalsAreLongLimits",
                 {kMax, kMax, kMax},
                 5,
                 0,
                 0,
                 1 << 30,
                 false,
                 kStart + milliseconds(std::uint64_t{kMax} * 6)},
        ReadCase{"ZeroCountEndsAtOnce", {0, 0, 0}, 0, 0, 0, 0, true, {}}),
    [](const testing::TestParamInfo<ReadCase>& param) { return param.param.name; });

struct WriteCase {
  std::string name;
  Timeouts timeouts;
  std::uint32_t count;
  Clock::time_point deadline;
};

class WriteTimingTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteTimingTest, DeadlineIsMultiplierTimesCountPlusConstant) {
  const WriteCase& c = GetParam();
  const WriteTiming timing(c.timeouts, c.count, kStart);
  EXPECT_EQ(timing.deadline(), c.deadline);
  if (c.deadline != kNever) {
    EXPECT_FALSE(timing.Expired(c.deadline - milliseconds(1)));
    EXPECT_TRUE(timing.Expired(c.deadline));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, WriteTimingTest,
    testing::Values(WriteCase{"NoneWaitsForEveryByte", {0, 0, 0, 0, 0}, 100, kNever},
                    WriteCase{"ConstantOnly", {0, 0, 0, 0, 250}, 100, At(250)},
                    WriteCase{"MultiplierAndConstant", {0, 0, 0, 2, 50}, 100, At(250)},
                    WriteCase{"ReadTimeoutsDoNotCount", {7, 7, 7, 0, 0}, 100, kNever},
                    WriteCase{"HugeIsNoLimit", {0, 0, 0, kMax, kMax}, 100000, kNever}),
    [](const testing::TestParamInfo<WriteCase>& param) { return param.param.name; });

}  // namespace
}  // namespace platform
