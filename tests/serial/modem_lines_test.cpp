// The modem lines through the component, on the scripted device: the far end's lines as read at
// open and as the receive worker sees them change, DTR, RTS and the break reaching the device,
// a device without modem lines, and failures of the line calls.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "tests/serial/fake_comm_fixture.h"

namespace serial_test {
namespace {

using platform::kModemCts;
using platform::kModemDsr;
using platform::kModemRing;
using platform::kModemRlsd;
using platform::Outcome;
using platform::Status;

std::uint32_t DtrCode(const platform::LineState& state) {
  return (state.flags & platform::dcb::kDtrControlMask) >> platform::dcb::kDtrControlShift;
}
std::uint32_t RtsCode(const platform::LineState& state) {
  return (state.flags & platform::dcb::kRtsControlMask) >> platform::dcb::kRtsControlShift;
}

class ModemLines : public FakeCommTest {
 protected:
  ModemLines() {
    comm->SetDtrControl(serial::TDtrControl::DtrEnable);
    comm->SetRtsControl(serial::TRtsControl::RtsEnable);
    comm->SetOnModemLinesChange([this](serial::TComm& Sender) {
      seen.push_back(Sender.ModemLines() ? static_cast<std::int64_t>(*Sender.ModemLines()) : -1);
    });
  }

  // Waits until the worker has looked at the lines `more` times after now.
  bool LooksMore(int more) {
    const int from = line->ModemLineLooks();
    return line->WaitUntil(
        [&](const FakeLine& l) { return l.ModemLineLooksLocked() >= from + more; });
  }

  std::vector<std::int64_t> seen;  // the lines at each OnModemLinesChange; -1: none known
};

TEST_F(ModemLines, TheLinesAtOpenAreKnownAtOnceWithoutAnEvent) {
  line->SetModemLines(kModemCts | kModemRlsd);
  EXPECT_EQ(comm->ModemLinesAnswer().status, Status::InvalidHandle);  // closed
  OpenAndSettle();
  ASSERT_TRUE(comm->ModemLines().has_value());
  EXPECT_EQ(*comm->ModemLines(), kModemCts | kModemRlsd);
  EXPECT_TRUE(comm->ModemLinesAnswer().ok());
  ASSERT_TRUE(LooksMore(2));
  PumpFor(*comm, 20ms);
  EXPECT_TRUE(seen.empty());  // nothing changed since the open
  comm->ClosePort();
  EXPECT_FALSE(comm->ModemLines().has_value());
  EXPECT_EQ(comm->ModemLinesAnswer().status, Status::InvalidHandle);
}

TEST_F(ModemLines, ChangesAloneAndTogetherArriveInOrder) {
  struct Step {
    const char* what;
    std::uint32_t lines;
  };
  const Step steps[] = {
      {"CTS rises", kModemCts},
      {"DSR rises beside it", kModemCts | kModemDsr},
      {"both fall together", 0},
      {"ring", kModemRing},
      {"ring ends, carrier comes", kModemRlsd},
      {"all four at once", kModemCts | kModemDsr | kModemRing | kModemRlsd},
      {"all but carrier fall", kModemRlsd},
      {"carrier falls", 0},
  };
  line->SetModemLines(0);
  OpenAndSettle();
  std::vector<std::int64_t> expected;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    line->SetModemLines(step.lines);
    expected.push_back(step.lines);
    ASSERT_TRUE(PumpUntil(*comm, [&] { return seen.size() == expected.size(); }));
    EXPECT_EQ(*comm->ModemLines(), step.lines);
  }
  PumpFor(*comm, 250ms);  // no repeats of a state that stays
  EXPECT_EQ(seen, expected);
  // The component's own modem notices are not fed by this watch.
  EXPECT_EQ(log.Count(serial::COMM_MODEM_STATE), 0);
}

TEST_F(ModemLines, ADeviceWithoutModemLinesIsAskedOnceAndSaysSo) {
  OpenAndSettle();  // the scripted device has no modem lines unless told
  EXPECT_FALSE(comm->ModemLines().has_value());
  EXPECT_EQ(comm->ModemLinesAnswer().status, Status::NotSupported);
  PumpFor(*comm, 350ms);
  EXPECT_EQ(line->ModemLineLooks(), 1);
  EXPECT_TRUE(seen.empty());

  // DTR and RTS cannot be driven there; that is told, and the lines are taken as they were.
  EXPECT_EQ(comm->SetDTR(false).status, Status::NotSupported);
  EXPECT_EQ(comm->SetRTS(false).status, Status::NotSupported);
  EXPECT_TRUE(comm->DTR());
  EXPECT_TRUE(comm->RTS());
  // A break needs no modem lines.
  EXPECT_TRUE(comm->SetBreak(true).ok());
  EXPECT_TRUE(comm->BreakHeld());
}

TEST_F(ModemLines, DtrRtsAndBreakReachTheDevice) {
  line->SetModemLines(0);
  OpenAndSettle();
  EXPECT_TRUE(comm->DTR());
  EXPECT_TRUE(comm->RTS());
  EXPECT_TRUE(comm->SetDTR(false).ok());
  EXPECT_FALSE(comm->DTR());
  EXPECT_TRUE(comm->SetRTS(false).ok());
  EXPECT_FALSE(comm->RTS());
  EXPECT_TRUE(comm->SetBreak(true).ok());
  EXPECT_TRUE(comm->BreakHeld());
  EXPECT_TRUE(comm->SetBreak(false).ok());
  EXPECT_FALSE(comm->BreakHeld());
  EXPECT_TRUE(comm->SetRTS(true).ok());
  EXPECT_EQ(line->ControlCalls(),
            (std::vector<std::string>{"DTR off", "RTS off", "Break on", "Break off", "RTS on"}));
}

TEST_F(ModemLines, TheUsersChoiceOutlivesASettingsChangeAndAReopen) {
  line->SetModemLines(0);
  OpenAndSettle();
  ASSERT_TRUE(comm->SetDTR(false).ok());
  ASSERT_TRUE(comm->SetRTS(false).ok());
  comm->SetBaudRate(19200);  // the whole line state is written again
  platform::LineState written = line->LineStatesSet().back();
  EXPECT_EQ(written.baudRate, 19200u);
  EXPECT_EQ(DtrCode(written), 0u);
  EXPECT_EQ(RtsCode(written), 0u);

  comm->ClosePort();
  OpenAndSettle();
  written = line->LineStatesSet().back();
  EXPECT_EQ(DtrCode(written), 0u);
  EXPECT_EQ(RtsCode(written), 0u);
  EXPECT_FALSE(comm->DTR());

  // RTS handshake leaves RTS to the driver whatever was chosen; the choice waits.
  comm->SetRtsControl(serial::TRtsControl::RtsHandshake);
  EXPECT_EQ(RtsCode(line->LineStatesSet().back()), 2u);
  comm->SetRtsControl(serial::TRtsControl::RtsEnable);
  EXPECT_EQ(RtsCode(line->LineStatesSet().back()), 0u);
  EXPECT_FALSE(comm->RTS());
}

TEST_F(ModemLines, AHeldBreakIsReleasedByTheClose) {
  line->SetModemLines(0);
  OpenAndSettle();
  ASSERT_TRUE(comm->SetBreak(true).ok());
  comm->ClosePort();
  EXPECT_EQ(line->ControlCalls(), (std::vector<std::string>{"Break on", "Break off"}));
  EXPECT_FALSE(comm->BreakHeld());
}

TEST_F(ModemLines, LineCallsOnAClosedPortReachNothing) {
  EXPECT_EQ(comm->SetDTR(false).status, Status::InvalidHandle);
  EXPECT_EQ(comm->SetRTS(false).status, Status::InvalidHandle);
  EXPECT_EQ(comm->SetBreak(true).status, Status::InvalidHandle);
  EXPECT_TRUE(line->ControlCalls().empty());
  EXPECT_TRUE(comm->DTR());
  EXPECT_FALSE(comm->BreakHeld());
}

TEST_F(ModemLines, AFailedLineCallIsToldAndChangesNothing) {
  line->SetModemLines(0);
  line->SetControlOutcome(Outcome::Of(Status::Failed, EIO));
  OpenAndSettle();
  const Outcome dtr = comm->SetDTR(false);
  EXPECT_EQ(dtr.status, Status::Failed);
  EXPECT_EQ(dtr.systemCode, EIO);
  EXPECT_TRUE(comm->DTR());
  EXPECT_EQ(comm->SetBreak(true).systemCode, EIO);
  EXPECT_FALSE(comm->BreakHeld());
  // The next settings write still raises DTR: the failed choice was not kept.
  comm->SetBaudRate(4800);
  EXPECT_EQ(DtrCode(line->LineStatesSet().back()), 1u);
}

TEST_F(ModemLines, LinesThatCannotBeReadAtOpenAreToldAndNotWatched) {
  line->SetModemLines(kModemCts);
  line->SetModemLinesOutcome(Outcome::Of(Status::Failed, EIO));
  OpenAndSettle();
  EXPECT_FALSE(comm->ModemLines().has_value());
  EXPECT_EQ(comm->ModemLinesAnswer().status, Status::Failed);
  EXPECT_EQ(comm->ModemLinesAnswer().systemCode, EIO);
  PumpFor(*comm, 250ms);
  EXPECT_EQ(line->ModemLineLooks(), 1);
}

TEST_F(ModemLines, LinesThatStopAnsweringAreToldOnceAndNoLongerAsked) {
  line->SetModemLines(kModemDsr);
  OpenAndSettle();
  line->SetModemLinesOutcome(Outcome::Of(Status::Failed, EIO));
  ASSERT_TRUE(PumpUntil(*comm, [&] { return !seen.empty(); }));
  EXPECT_EQ(seen, std::vector<std::int64_t>{-1});
  EXPECT_EQ(comm->ModemLinesAnswer().systemCode, EIO);
  const int looks = line->ModemLineLooks();
  PumpFor(*comm, 250ms);
  EXPECT_EQ(line->ModemLineLooks(), looks);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(log.Count(serial::COMM_REQUEST_HANGUP), 0);  // the lines alone close nothing
}

TEST_F(ModemLines, AChangeOfAnEarlierOpenIsNotTheNewOpens) {
  line->SetModemLines(0);
  OpenAndSettle();
  line->SetModemLines(kModemRing);
  // Two looks after the change: the first one's notice is posted, and nobody delivered it.
  ASSERT_TRUE(LooksMore(2));
  comm->ClosePort();
  line->SetModemLines(kModemCts);
  OpenAndSettle();
  PumpFor(*comm, 50ms);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(*comm->ModemLines(), kModemCts);
}

}  // namespace
}  // namespace serial_test
