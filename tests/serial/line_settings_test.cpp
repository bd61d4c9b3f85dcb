// The translation of the line properties into the device's line state and time-outs, and when
// the setters reach the device.
#include <gtest/gtest.h>

#include "platform/network_failure.h"
#include "tests/serial/case_name.h"
#include "tests/serial/fake_comm_fixture.h"

namespace serial_test {
namespace {

using platform::Outcome;
using platform::Status;
using serial::TComm;
namespace dcb = platform::dcb;

// Base fixture for the suites below. It adds one helper to the fake-line fixture, so a test can
// look at what the component wrote without knowing how many writes came before.
class LineSettings : public FakeCommTest {
 protected:
  // Returns the latest state handed to the device, so after several writes it is the last one that
  // counts. If nothing was written, the check records a failure without stopping the test, and a
  // zeroed state is returned because back() on an empty vector is undefined.
  platform::LineState Written() {
    const auto states = line->LineStatesSet();
    EXPECT_FALSE(states.empty());
    return states.empty() ? platform::LineState{} : states.back();
  }
};

// One row of the translation table: `set` runs on the closed component, and `check` then sees the
// state that the open wrote.
struct TranslationCase {
  // Turned into the test's name by CaseName at the instantiation. The resulting names have to
  // differ within one table, because GoogleTest does not accept two equal names in a suite.
  const char* what;
  std::function<void(TComm&)> set;
  std::function<void(const platform::LineState&)> check;
};

class Translation : public LineSettings, public ::testing::WithParamInterface<TranslationCase> {};

// The properties are set before the open, so the state examined is the product of all of them
// together and not of one setter's own write.
TEST_P(Translation, PropertiesBecomeTheLineState) {
  GetParam().set(*comm);
  comm->OpenPort();
  ASSERT_TRUE(comm->PortOpen());
  GetParam().check(Written());
}

// Extracts the DTR code from the packed flags word: the mask drops the other flags and the shift
// brings the field down to bit 0. DtrHandshake, stored as 2 << kDtrControlShift, comes back as 2.
std::uint32_t DtrCode(const platform::LineState& s) {
  return (s.flags & dcb::kDtrControlMask) >> dcb::kDtrControlShift;
}
// Same extraction for the RTS field. It has to hold codes up to 3 (RtsTransmissionAvailable), so a
// comparison against a single bit would not tell the modes apart.
std::uint32_t RtsCode(const platform::LineState& s) {
  return (s.flags & dcb::kRtsControlMask) >> dcb::kRtsControlShift;
}

// Every row runs on a newly built component, so a row sets just the properties it is about and the
// others keep the values that the "defaults" row pins down.
INSTANTIATE_TEST_SUITE_P(
    Table, Translation,
    ::testing::Values(
        TranslationCase{"defaults", [](TComm&) {},
                        [](const platform::LineState& s) {
                          EXPECT_EQ(s.baudRate, 9600u);
                          // The whole word is compared, not single bits, so a flag that gets
                          // switched on by default fails here even if no other check mentions it.
                          EXPECT_EQ(s.flags, dcb::kBinary);  // DTR and RTS disabled: code 0
                          EXPECT_EQ(s.xonLimit, 500);
                          EXPECT_EQ(s.xoffLimit, 500);
                          EXPECT_EQ(s.byteSize, 8);
                          EXPECT_EQ(s.parity, dcb::kNoParity);
                          EXPECT_EQ(s.stopBits, dcb::kOneStopBit);
                          EXPECT_EQ(s.xonChar, 0x11);
                          EXPECT_EQ(s.xoffChar, 0x13);
                          EXPECT_EQ(s.errorChar, 0);
                        }},
        TranslationCase{"every flag on",
                        [](TComm& c) {
                          // These nine setters stand in the same order as the nine flags expected
                          // after kBinary below, which makes it easy to see which property drives
                          // which bit. A new flag property needs a line in both lists.
                          c.SetParityCheck(true);
                          c.SetOutx_CtsFlow(true);
                          c.SetOutx_DsrFlow(true);
                          c.SetDsrSensitivity(true);
                          c.SetTxContinueOnXoff(true);
                          c.SetOutx_XonXoffFlow(true);
                          c.SetInx_XonXoffFlow(true);
                          c.SetReplaceWhenParityError(true);
                          c.SetIgnoreNullChar(true);
                        },
                        [](const platform::LineState& s) {
                          // kBinary is expected although no setter asks for it: the component adds
                          // it by itself, as the defaults row shows too. DTR and RTS stay at code
                          // 0 and so add nothing to the word.
                          EXPECT_EQ(s.flags, dcb::kBinary | dcb::kParity | dcb::kOutxCtsFlow |
                                                 dcb::kOutxDsrFlow | dcb::kDsrSensitivity |
                                                 dcb::kTxContinueOnXoff | dcb::kOutX | dcb::kInX |
                                                 dcb::kErrorChar | dcb::kNull);
                        }},
        TranslationCase{"DtrEnable writes 1",
                        [](TComm& c) { c.SetDtrControl(serial::TDtrControl::DtrEnable); },
                        [](const platform::LineState& s) { EXPECT_EQ(DtrCode(s), 1u); }},
        TranslationCase{"DtrHandshake writes 2",
                        [](TComm& c) { c.SetDtrControl(serial::TDtrControl::DtrHandshake); },
                        [](const platform::LineState& s) { EXPECT_EQ(DtrCode(s), 2u); }},
        TranslationCase{"RtsEnable writes 1",
                        [](TComm& c) { c.SetRtsControl(serial::TRtsControl::RtsEnable); },
                        [](const platform::LineState& s) { EXPECT_EQ(RtsCode(s), 1u); }},
        TranslationCase{"RtsHandshake writes 2",
                        [](TComm& c) { c.SetRtsControl(serial::TRtsControl::RtsHandshake); },
                        [](const platform::LineState& s) { EXPECT_EQ(RtsCode(s), 2u); }},
        TranslationCase{
            "RtsTransmissionAvailable writes 3",
            [](TComm& c) { c.SetRtsControl(serial::TRtsControl::RtsTransmissionAvailable); },
            [](const platform::LineState& s) { EXPECT_EQ(RtsCode(s), 3u); }},
        TranslationCase{"framing and characters",
                        [](TComm& c) {
                          c.SetBaudRate(250000);
                          // Five data bits go together with the 1.5 stop bits set below, the one
                          // data size that the refusal rule further down accepts with them.
                          c.SetByteSize(serial::TByteSize::_5);
                          c.SetParity(serial::TParity::Space);
                          c.SetStopBits(serial::TStopBits::_1_5);
                          c.SetXonLimit(11);
                          c.SetXoffLimit(22);
                          c.SetXonChar('Q');
                          c.SetXoffChar('S');
                          // The property sets just the character. Whether it is used is a separate
                          // flag, kErrorChar, which SetReplaceWhenParityError controls in the row
                          // with every flag on.
                          c.SetReplacedChar('?');
                        },
                        [](const platform::LineState& s) {
                          EXPECT_EQ(s.baudRate, 250000u);
                          // The data size arrives as the number of bits, while parity and stop
                          // bits arrive as the dcb codes, so these must be compared with the named
                          // constants and not with counts such as 1.5.
                          EXPECT_EQ(s.byteSize, 5);
                          EXPECT_EQ(s.parity, dcb::kSpaceParity);
                          EXPECT_EQ(s.stopBits, dcb::kOne5StopBits);
                          EXPECT_EQ(s.xonLimit, 11);
                          EXPECT_EQ(s.xoffLimit, 22);
                          EXPECT_EQ(s.xonChar, 'Q');
                          EXPECT_EQ(s.xoffChar, 'S');
                          EXPECT_EQ(s.errorChar, '?');
                        }},
        TranslationCase{"seven data bits, even parity, two stop bits",
                        [](TComm& c) {
                          c.SetByteSize(serial::TByteSize::_7);
                          c.SetParity(serial::TParity::Even);
                          c.SetStopBits(serial::TStopBits::_2);
                        },
                        [](const platform::LineState& s) {
                          EXPECT_EQ(s.byteSize, 7);
                          EXPECT_EQ(s.parity, dcb::kEvenParity);
                          EXPECT_EQ(s.stopBits, dcb::kTwoStopBits);
                          EXPECT_EQ(s.flags & dcb::kParity, 0u);  // ParityCheck alone decides
                        }}),
    [](const auto& tested) { return CaseName(tested.param.what); });

// The open reads the device's state, changes it and writes it back. Fields without a property here
// (length, reserved, eofChar, evtChar, reserved1) must survive that round trip, the rate goes from
// 115200 to the default 9600, and the flags are rebuilt from the properties alone.
TEST_F(LineSettings, FieldsOfTheDeviceAreKeptAndItsFlagsReplaced) {
  platform::LineState onDevice{};
  onDevice.length = 28;
  onDevice.baudRate = 115200;
  // With all bits set beforehand, a flag merged into the old word instead of replacing it would
  // show up in the comparison below.
  onDevice.flags = 0xFFFFFFFFu;  // fAbortOnError and every other bit set
  onDevice.reserved = 0x1234;
  onDevice.eofChar = 0x1A;
  onDevice.evtChar = 0x7E;
  onDevice.reserved1 = 0xBEEF;
  // Has to come before the open, since that is when the component reads the state it builds on.
  line->SetLineStateOnDevice(onDevice);
  comm->SetDtrControl(serial::TDtrControl::DtrEnable);
  comm->OpenPort();
  const platform::LineState s = Written();
  // From 0xFFFFFFFF what is left is kBinary and DTR code 1 in its field. The RTS field must drop
  // to 0 as well, because RtsControl keeps its default.
  EXPECT_EQ(s.flags, dcb::kBinary | (1u << dcb::kDtrControlShift));
  EXPECT_EQ(s.flags & dcb::kAbortOnError, 0u);
  EXPECT_EQ(s.length, 28u);
  EXPECT_EQ(s.reserved, 0x1234);
  EXPECT_EQ(s.eofChar, 0x1A);
  EXPECT_EQ(s.evtChar, 0x7E);
  EXPECT_EQ(s.reserved1, 0xBEEF);
  EXPECT_EQ(s.baudRate, 9600u);
}

// Without the device's current state there is nothing to merge the properties into, so the
// component must write no line state at all, neither at the open nor from a later setter.
TEST_F(LineSettings, NothingIsWrittenWhenTheStateCannotBeRead) {
  line->SetGetLineStateOutcome(Outcome::Of(Status::Failed, 5));
  comm->OpenPort();
  ASSERT_TRUE(comm->PortOpen());  // no failure of the open
  // Differs from the default 9600, so the setter has a real change to apply on an open port. The
  // list checked next must still be empty.
  comm->SetBaudRate(19200);
  EXPECT_TRUE(line->LineStatesSet().empty());
  // The open sets the time-outs before it reads the line state, so their one record is there
  // despite the failed read, and the change of rate adds no second one.
  EXPECT_EQ(line->TimeoutsSet().size(), 1u);
}

// A device that refuses part of the line state: every other part still reaches the line, the
// first refused part is told with the device's answer, and what the device runs at is read back.
constexpr int kRefusedCode = 22;

// One row of the refusal table. It serves two tests, one that runs `set` before the open and one
// that runs it on an open port, so the expectations must hold for both.
struct RefusalCase {
  const char* what;
  std::function<bool(const platform::LineState&)> refuses;  // the device's rule
  std::function<void(TComm&)> set;
  // The first part the device did not take, as the component reports it.
  serial::TLineSetting refused;
  // Checks the state after the refusal. It runs twice, on the state the component reports and on
  // the one the device holds, so both have to agree with the row.
  std::function<void(const platform::LineState&)> inEffect;
};

class Refusals : public LineSettings, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  // Runs before the test body, so the starting state and the rule are in place for the first open.
  // The starting state (38400, 8 data bits, one stop bit, no flags) passes every rule in the
  // table.
  Refusals() {
    platform::LineState onDevice{};
    onDevice.baudRate = 38400;
    onDevice.byteSize = 8;
    onDevice.stopBits = dcb::kOneStopBit;
    line->SetLineStateOnDevice(onDevice);
    comm->SetBaudRate(38400);  // what the device keeps when a rate is refused, open or not
    // The row's rule is copied into the lambda that the line keeps. It judges a state as a whole:
    // one bad part refuses everything written with it, so the good parts get through only in a
    // write without the bad one.
    line->SetLineStateRule([refuses = GetParam().refuses](const platform::LineState& s) {
      return refuses(s) ? Outcome::Of(Status::Failed, kRefusedCode) : Outcome::Success();
    });
  }
  // Shared end of both tests. The fatal check inside leaves just this helper, not the test that
  // called it, so the call has to stay the last step there.
  void ExpectRefusal() {
    const serial::TLineSettingsRefusal& refusal = comm->LineSettingsRefusal();
    EXPECT_EQ(refusal.Setting, GetParam().refused);
    EXPECT_EQ(refusal.Reason.systemCode, kRefusedCode);
    // Guards the dereference below: reading an empty optional is undefined.
    ASSERT_TRUE(refusal.InEffect.has_value());
    GetParam().inEffect(*refusal.InEffect);
    GetParam().inEffect(line->DeviceLineState());  // read back, not guessed
  }
};

// All the row's properties meet the device in a single open, so the component has to find the
// refused part among several new values.
TEST_P(Refusals, AtOpenTheRestIsAppliedAndTheRefusalTold) {
  GetParam().set(*comm);
  comm->OpenPort();
  ASSERT_TRUE(comm->PortOpen());  // a refused setting does not fail the open
  ExpectRefusal();
}

// Here the setters reach the device one after the other. In the row with rate 7, the rate is
// refused first and the stop bits set after it are taken, yet the refusal expected at the end is
// still the rate's.
TEST_P(Refusals, WhileOpenTheRestIsAppliedAndTheRefusalTold) {
  OpenAndSettle();
  // The starting values suit the rule, so the open itself must report no refusal. Otherwise the
  // one checked below might be left over from the open.
  EXPECT_EQ(comm->LineSettingsRefusal().Setting, serial::TLineSetting::None);
  GetParam().set(*comm);
  ExpectRefusal();
}

// A rule about a combination: 1.5 stop bits pass with 5 data bits and are refused with 7 or 8.
// Neither value is wrong by itself, and the rows using it expect the stop bits to be named.
bool OneAndAHalfStopBitsWithMoreThanFive(const platform::LineState& s) {
  return s.stopBits == dcb::kOne5StopBits && s.byteSize != 5;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(RefusalCase{"1.5 stop bits with 8 data bits keep the rate",
                                  OneAndAHalfStopBitsWithMoreThanFive,
                                  [](TComm& c) {
                                    // At the open the device first has to turn down 19200 with 8
                                    // data bits and 1.5 stop bits. The rate must still get
                                    // through, leaving 19200, 8 and one stop bit.
                                    c.SetBaudRate(19200);
                                    c.SetStopBits(serial::TStopBits::_1_5);
                                  },
                                  serial::TLineSetting::StopBits,
                                  [](const platform::LineState& s) {
                                    EXPECT_EQ(s.baudRate, 19200u);
                                    EXPECT_EQ(s.byteSize, 8);
                                    EXPECT_EQ(s.stopBits, dcb::kOneStopBit);
                                  }},
                      RefusalCase{"1.5 stop bits with 7 data bits keep the parity",
                                  OneAndAHalfStopBitsWithMoreThanFive,
                                  [](TComm& c) {
                                    c.SetByteSize(serial::TByteSize::_7);
                                    c.SetParity(serial::TParity::Even);
                                    // Breaks the rule only in combination with the 7 data bits
                                    // above. The data bits and the parity stay and the stop bits
                                    // give way, so the result is 7, even, one.
                                    c.SetStopBits(serial::TStopBits::_1_5);
                                  },
                                  serial::TLineSetting::StopBits,
                                  [](const platform::LineState& s) {
                                    EXPECT_EQ(s.byteSize, 7);
                                    EXPECT_EQ(s.parity, dcb::kEvenParity);
                                    EXPECT_EQ(s.stopBits, dcb::kOneStopBit);
                                  }},
                      RefusalCase{"a refused rate keeps the device's and takes the framing",
                                  [](const platform::LineState& s) { return s.baudRate == 7; },
                                  [](TComm& c) {
                                    c.SetBaudRate(7);
                                    c.SetStopBits(serial::TStopBits::_2);
                                  },
                                  serial::TLineSetting::BaudRate,
                                  [](const platform::LineState& s) {
                                    // The value the constructor put on the device, not the
                                    // component's default of 9600.
                                    EXPECT_EQ(s.baudRate, 38400u);
                                    EXPECT_EQ(s.stopBits, dcb::kTwoStopBits);
                                  }},
                      RefusalCase{"refused data bits keep the device's",
                                  [](const platform::LineState& s) { return s.byteSize == 5; },
                                  [](TComm& c) {
                                    c.SetBaudRate(4800);
                                    // The stop bits are left at one, so the refusal concerns the
                                    // data bits alone and is reported as Framing, while the new
                                    // rate goes through.
                                    c.SetByteSize(serial::TByteSize::_5);
                                  },
                                  serial::TLineSetting::Framing,
                                  [](const platform::LineState& s) {
                                    EXPECT_EQ(s.baudRate, 4800u);
                                    EXPECT_EQ(s.byteSize, 8);
                                  }},
                      RefusalCase{"refused flow control keeps the line settings",
                                  [](const platform::LineState& s) {
                                    return (s.flags & dcb::kOutxCtsFlow) != 0;
                                  },
                                  [](TComm& c) {
                                    c.SetBaudRate(57600);
                                    // A flag belongs to neither rate, framing nor stop bits, so
                                    // its refusal is reported as Other. The rate set before it
                                    // must stay in effect.
                                    c.SetOutx_CtsFlow(true);
                                  },
                                  serial::TLineSetting::Other,
                                  [](const platform::LineState& s) {
                                    EXPECT_EQ(s.baudRate, 57600u);
                                    EXPECT_EQ(s.flags & dcb::kOutxCtsFlow, 0u);
                                  }}),
    [](const auto& tested) { return CaseName(tested.param.what); });

// A network port's server sets each setting on its own: when it sets another value or leaves one
// unanswered, the rest is set already, so the state is written once, the refusal is told with
// the device's answer, and the part is the first that reads back otherwise.
struct ServerRefusalCase {
  const char* what;
  // Takes the state by non-const reference: the rule can change it to what the server sets
  // instead, and returns the answer that goes with it.
  std::function<Outcome(platform::LineState&)> server;
  std::function<void(TComm&)> set;
  serial::TLineSetting refused;
  // The answer expected inside the refusal's reason, compared after NetworkFailureOf has turned
  // that outcome back into a NetworkFailure.
  platform::NetworkFailure answer;
};

class ServerRefusals : public LineSettings,
                       public ::testing::WithParamInterface<ServerRefusalCase> {};

// Unlike the refusals above, a failed write here is not followed by further writes for the
// separate parts. The component has to find the refused part by comparing what it asked for with
// what it reads back.
TEST_P(ServerRefusals, AreToldAfterOneWriteWithWhatTheServerHolds) {
  // Installed before the open, whose single write is the one it answers.
  line->SetPerPartLineStateRule(GetParam().server);
  GetParam().set(*comm);
  comm->OpenPort();
  ASSERT_TRUE(comm->PortOpen());
  EXPECT_EQ(line->LineStatesSet().size(), 1u);
  const serial::TLineSettingsRefusal& refusal = comm->LineSettingsRefusal();
  EXPECT_EQ(refusal.Setting, GetParam().refused);
  EXPECT_EQ(platform::NetworkFailureOf(refusal.Reason), GetParam().answer);
  ASSERT_TRUE(refusal.InEffect.has_value());
  // Compared with the fake device and not with a constant, as the rows end on different values. In
  // the first row both sides are 115200 after a request for 921600.
  EXPECT_EQ(refusal.InEffect->baudRate, line->DeviceLineState().baudRate);
  EXPECT_EQ(refusal.InEffect->byteSize, line->DeviceLineState().byteSize);
}

// Wraps a network failure as the Outcome that a device call returns, to keep the rows below short.
Outcome Answer(platform::NetworkFailure failure) {
  return platform::NetworkOutcome(failure);
}

// The first three rows change one field, which then reads back differently and names the part. The
// last two leave the state untouched, so all reads back as asked and the refusal falls to Other.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerRefusals,
    ::testing::Values(
        ServerRefusalCase{"another rate set",
                          [](platform::LineState& s) {
                            // Rates up to 115200 are taken as they are. The 921600 of this row is
                            // lowered to 115200 and answered with SettingRefused, so the value set
                            // and the answer arrive together.
                            if (s.baudRate <= 115200) return Outcome::Success();
                            s.baudRate = 115200;
                            return Answer(platform::NetworkFailure::SettingRefused);
                          },
                          [](TComm& c) { c.SetBaudRate(921600); }, serial::TLineSetting::BaudRate,
                          platform::NetworkFailure::SettingRefused},
        ServerRefusalCase{"other data bits set",
                          [](platform::LineState& s) {
                            if (s.byteSize == 8) return Outcome::Success();
                            s.byteSize = 8;
                            return Answer(platform::NetworkFailure::SettingRefused);
                          },
                          [](TComm& c) { c.SetByteSize(serial::TByteSize::_7); },
                          serial::TLineSetting::Framing, platform::NetworkFailure::SettingRefused},
        ServerRefusalCase{"other stop bits set",
                          [](platform::LineState& s) {
                            if (s.stopBits == dcb::kOneStopBit) return Outcome::Success();
                            s.stopBits = dcb::kOneStopBit;
                            return Answer(platform::NetworkFailure::SettingRefused);
                          },
                          [](TComm& c) { c.SetStopBits(serial::TStopBits::_2); },
                          serial::TLineSetting::StopBits, platform::NetworkFailure::SettingRefused},
        ServerRefusalCase{
            "DTR and RTS never answered",
            [](platform::LineState&) { return Answer(platform::NetworkFailure::NoAnswer); },
            [](TComm& c) { c.SetBaudRate(57600); }, serial::TLineSetting::Other,
            platform::NetworkFailure::NoAnswer},
        ServerRefusalCase{
            "no port to set",
            [](platform::LineState&) { return Answer(platform::NetworkFailure::NoPortControl); },
            [](TComm& c) { c.SetBaudRate(57600); }, serial::TLineSetting::Other,
            platform::NetworkFailure::NoPortControl}),
    [](const auto& tested) { return CaseName(tested.param.what); });

// The counterpart of the refusal tests: with no rule on the line, one write is enough, the setting
// reported is None, and InEffect stays empty because there is no difference to report.
TEST_F(LineSettings, AStateTakenWholeIsWrittenOnceAndNothingIsTold) {
  comm->SetStopBits(serial::TStopBits::_2);
  comm->OpenPort();
  ASSERT_TRUE(comm->PortOpen());
  EXPECT_EQ(line->LineStatesSet().size(), 1u);
  EXPECT_EQ(comm->LineSettingsRefusal().Setting, serial::TLineSetting::None);
  EXPECT_FALSE(comm->LineSettingsRefusal().InEffect.has_value());
}

struct SetterCase {
  const char* what;
  bool timeout;                           // the time-out record, else the line state
  // Must set the component's default, or the first half of the open-port test sees a write it does
  // not expect.
  std::function<void(TComm&)> sameValue;  // the value it has
  // Must differ from the default, for the opposite reason: an equal value would cause no write.
  std::function<void(TComm&)> newValue;
  // Gets both records so that one signature fits all rows. Each row looks at the one that its
  // `timeout` flag names.
  std::function<bool(const platform::LineState&, const platform::Timeouts&)> applied;
};

class Setters : public LineSettings, public ::testing::WithParamInterface<SetterCase> {};

// A change must write its own record once and leave the other alone. An open makes one write of
// each, so BaudRate 250000 takes the counts from 1 and 1 to 2 line states and 1 time-out record,
// and ReadIntervalTimeout 5 takes them to 1 and 2.
TEST_P(Setters, ReachTheDeviceOnlyWhenTheValueChangesWhileOpen) {
  const SetterCase& c = GetParam();
  OpenAndSettle();
  // The open has already written both records, so the counts are taken after it and the checks
  // below look at the growth.
  const std::size_t states = line->LineStatesSet().size();
  const std::size_t timeouts = line->TimeoutsSet().size();
  c.sameValue(*comm);
  EXPECT_EQ(line->LineStatesSet().size(), states);
  EXPECT_EQ(line->TimeoutsSet().size(), timeouts);
  c.newValue(*comm);
  EXPECT_EQ(line->LineStatesSet().size(), states + (c.timeout ? 0 : 1));
  EXPECT_EQ(line->TimeoutsSet().size(), timeouts + (c.timeout ? 1 : 0));
  EXPECT_TRUE(c.applied(line->LineStatesSet().back(), line->TimeoutsSet().back()));
  // Shows that a setter compares with the value last set and not with the default: the same call
  // that caused a write a moment ago must now cause none.
  c.newValue(*comm);  // again: now equal
  EXPECT_EQ(line->LineStatesSet().size(), states + (c.timeout ? 0 : 1));
  EXPECT_EQ(line->TimeoutsSet().size(), timeouts + (c.timeout ? 1 : 0));
}

// On a closed port a setter has no device to reach, so the value has to wait in the component
// until the open.
TEST_P(Setters, OnlyStoreWhileClosedAndTheNextOpenAppliesThem) {
  const SetterCase& c = GetParam();
  c.newValue(*comm);
  EXPECT_EQ(line->Opens(), 0);
  comm->OpenPort();
  ASSERT_TRUE(comm->PortOpen());
  // One write of each record, whichever property was changed: the stored value travels with the
  // open's own set-up and causes no extra write.
  EXPECT_EQ(line->LineStatesSet().size(), 1u);
  EXPECT_EQ(line->TimeoutsSet().size(), 1u);
  EXPECT_TRUE(c.applied(line->LineStatesSet().back(), line->TimeoutsSet().back()));
}

using LS = platform::LineState;
using TO = platform::Timeouts;

// The first lambda of a row repeats a default, such as 9600 for the rate, 100 for the read
// interval or 0 for the other time-outs. Changing a default in the component means changing it
// here and in the "defaults" row.
INSTANTIATE_TEST_SUITE_P(
    Table, Setters,
    ::testing::Values(
        SetterCase{"BaudRate", false, [](TComm& c) { c.SetBaudRate(9600); },
                   [](TComm& c) { c.SetBaudRate(250000); },
                   [](const LS& s, const TO&) { return s.baudRate == 250000; }},
        SetterCase{"ParityCheck", false, [](TComm& c) { c.SetParityCheck(false); },
                   [](TComm& c) { c.SetParityCheck(true); },
                   [](const LS& s, const TO&) { return (s.flags & dcb::kParity) != 0; }},
        SetterCase{"DtrControl", false,
                   [](TComm& c) { c.SetDtrControl(serial::TDtrControl::DtrDisable); },
                   [](TComm& c) { c.SetDtrControl(serial::TDtrControl::DtrEnable); },
                   [](const LS& s, const TO&) { return DtrCode(s) == 1; }},
        SetterCase{"Parity", false, [](TComm& c) { c.SetParity(serial::TParity::None); },
                   [](TComm& c) { c.SetParity(serial::TParity::Odd); },
                   [](const LS& s, const TO&) { return s.parity == dcb::kOddParity; }},
        SetterCase{"XoffChar", false, [](TComm& c) { c.SetXoffChar(0x13); },
                   [](TComm& c) { c.SetXoffChar('x'); },
                   [](const LS& s, const TO&) { return s.xoffChar == 'x'; }},
        SetterCase{"ReadIntervalTimeout", true, [](TComm& c) { c.SetReadIntervalTimeout(100); },
                   [](TComm& c) { c.SetReadIntervalTimeout(5); },
                   [](const LS&, const TO& to) { return to.readInterval == 5; }},
        SetterCase{"ReadTotalTimeoutMultiplier", true,
                   [](TComm& c) { c.SetReadTotalTimeoutMultiplier(0); },
                   [](TComm& c) { c.SetReadTotalTimeoutMultiplier(3); },
                   [](const LS&, const TO& to) { return to.readTotalMultiplier == 3; }},
        SetterCase{"ReadTotalTimeoutConstant", true,
                   [](TComm& c) { c.SetReadTotalTimeoutConstant(0); },
                   [](TComm& c) { c.SetReadTotalTimeoutConstant(40); },
                   [](const LS&, const TO& to) { return to.readTotalConstant == 40; }},
        SetterCase{"WriteTotalTimeoutMultiplier", true,
                   [](TComm& c) { c.SetWriteTotalTimeoutMultiplier(0); },
                   [](TComm& c) { c.SetWriteTotalTimeoutMultiplier(2); },
                   [](const LS&, const TO& to) { return to.writeTotalMultiplier == 2; }},
        SetterCase{"WriteTotalTimeoutConstant", true,
                   [](TComm& c) { c.SetWriteTotalTimeoutConstant(0); },
                   [](TComm& c) { c.SetWriteTotalTimeoutConstant(900); },
                   [](const LS&, const TO& to) { return to.writeTotalConstant == 900; }}),
    [](const auto& tested) { return CaseName(tested.param.what); });

}  // namespace
}  // namespace serial_test
