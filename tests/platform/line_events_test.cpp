// Line events and errors from two looks at the driver's counters and modem lines.
#include "platform/posix/line_events.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <string>

#include "platform/serial_device.h"

namespace platform::posix {
namespace {

// Runs CompareSnapshots over a table of snapshot pairs, each row giving a state before, a state
// after and the changes expected between them. A snapshot has two optional halves, driver counters
// and modem lines; Counters and Lines each fill one half and leave the other empty, so a row tests
// one source at a time. The parameterized test compares the whole result with the expected pair,
// so an extra event or error bit fails a row just as a missing one does.
struct CompareCase {
  std::string name;
  LineSnapshot before;
  LineSnapshot after;
  // The event mask comes first and the error mask second, so {0, 0} means nothing to report.
  LineChanges expected;
};

class CompareSnapshotsTest : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareSnapshotsTest, ReportsWhatChanged) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(CompareSnapshots(c.before, c.after), c.expected);
}

// LineCounters: {frame, overrun, parity, brk, bufferOverrun, carrier, ring}
LineSnapshot Counters(LineCounters counters) {
  return {counters, std::nullopt};
}
LineSnapshot Lines(int lines) {
  return {std::nullopt, lines};
}

// Only differences count: equal totals of 1 to 7 report nothing, and a parity count going from 0
// to 2 still gives one kEventErr with kErrorRxParity. Carrier and ring counts raise events without
// an error bit. For the lines, carrier reports both edges but ring only the rising one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareSnapshotsTest,
    testing::Values(
        CompareCase{"NothingChanged",
                    Counters({1, 2, 3, 4, 5, 6, 7}),
                    Counters({1, 2, 3, 4, 5, 6, 7}),
                    {0, 0}},
        CompareCase{
            "Frame", Counters({}), Counters({1, 0, 0, 0, 0, 0, 0}), {kEventErr, kErrorFrame}},
        CompareCase{
            "Overrun", Counters({}), Counters({0, 1, 0, 0, 0, 0, 0}), {kEventErr, kErrorOverrun}},
        CompareCase{
            "Parity", Counters({}), Counters({0, 0, 2, 0, 0, 0, 0}), {kEventErr, kErrorRxParity}},
        CompareCase{
            "Break", Counters({}), Counters({0, 0, 0, 1, 0, 0, 0}), {kEventErr, kErrorBreak}},
        CompareCase{"DriverBufferOverrun",
                    Counters({}),
                    Counters({0, 0, 0, 0, 1, 0, 0}),
                    {kEventErr, kErrorRxOver}},
        CompareCase{"CarrierAndRing",
                    Counters({}),
                    Counters({0, 0, 0, 0, 0, 1, 1}),
                    {kEventRlsd | kEventRing, 0}},
        CompareCase{"SeveralAtOnce",
                    Counters({}),
                    Counters({1, 0, 1, 0, 0, 1, 0}),
                    {kEventErr | kEventRlsd, kErrorFrame | kErrorRxParity}},
        CompareCase{"CarrierLineRises", Lines(0), Lines(TIOCM_CD), {kEventRlsd, 0}},
        CompareCase{
            "CarrierLineFalls", Lines(TIOCM_CD | TIOCM_DSR), Lines(TIOCM_DSR), {kEventRlsd, 0}},
        CompareCase{"RingComesOn", Lines(0), Lines(TIOCM_RI), {kEventRing, 0}},
        CompareCase{"RingGoingOffIsNoNewRing", Lines(TIOCM_RI), Lines(0), {0, 0}},
        CompareCase{"OtherLinesAreNoEvent", Lines(TIOCM_CTS), Lines(TIOCM_DSR), {0, 0}},
        CompareCase{"NoSourceNoEvents", LineSnapshot{}, LineSnapshot{}, {0, 0}},
        CompareCase{"SourceLostIsNoChange", Counters({}), LineSnapshot{}, {0, 0}}),
    [](const testing::TestParamInfo<CompareCase>& param) { return param.param.name; });

}  // namespace
}  // namespace platform::posix
