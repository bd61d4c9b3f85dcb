// Why a worker asked for a hang-up: the failing operation's outcome reaches the owner with the
// request, in the system's own words.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "tests/serial/case_name.h"
#include "tests/serial/fake_comm_fixture.h"
#include "tests/support/this_system.h"

namespace serial_test {
namespace {

using platform::Outcome;
using platform::Status;
using serial::COMM_REQUEST_HANGUP;

class HangupReason : public FakeCommTest {
 protected:
  // Opens, then records the reason as the owner sees it in OnRequestHangup.
  void OpenWatchingReasons() {
    comm->SetOnRequestHangup([this](serial::TComm& sender) {
      ++hangups;
      // Read inside the handler, so `seen` is what an owner learns at the moment of the request,
      // not what the component holds later.
      seen = sender.HangupReason();
    });
    // The handler is bound before the open, so a request raised while the port settles is counted
    // too.
    OpenAndSettle();
  }
  bool PumpUntilHangups(int count) {
    // Compares for equality: if one delivery takes the count past the target, the condition cannot
    // hold again and the wait runs into its deadline.
    return PumpUntil(*comm, [&] { return hangups == count; });
  }

  int hangups = 0;
  std::optional<Outcome> seen;
};

struct ReasonCase {
  const char* what;
  int code;  // the system's code that the failing read reports
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in failure
// messages.
void PrintTo(const ReasonCase& c, std::ostream* out) {
  *out << c.what << " (" << c.code << ")";
}

class ReadFailureReasons : public HangupReason, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(ReadFailureReasons, ReachTheOwnerInTheSystemsWords) {
  const ReasonCase& c = GetParam();
  OpenWatchingReasons();
  EXPECT_FALSE(comm->HangupReason().has_value());
  ASSERT_TRUE(line->FinishPendingRead(Outcome::Of(Status::Failed, c.code)));
  ASSERT_TRUE(PumpUntilHangups(1));
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->status, Status::Failed);
  EXPECT_EQ(seen->systemCode, c.code);
  EXPECT_EQ(seen->Message(), platform::SystemErrorText(c.code));
  // And it stays until the next open.
  comm->ClosePort();
  ASSERT_TRUE(comm->HangupReason().has_value());
  EXPECT_EQ(comm->HangupReason()->systemCode, c.code);
  comm->OpenPort();
  // The open itself drops the old reason; nothing is pumped between the two calls.
  EXPECT_FALSE(comm->HangupReason().has_value());
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// the texts pass through CaseName and must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadFailureReasons,
    ::testing::Values(ReasonCase{"input output error", test_support::IoErrorCode()},
                      ReasonCase{"device gone", Outcome::DeviceGone().systemCode},
                      ReasonCase{"access lost", test_support::AccessDeniedCode()}),
    [](const auto& tested) { return CaseName(tested.param.what); });

TEST_F(HangupReason, AnEventMaskWithNoWatchedEventSaysTheDeviceIsGone) {
  OpenWatchingReasons();
  // The wait succeeds but reports no event. The component treats that as a lost device, with the
  // same code as a read that fails that way.
  ASSERT_TRUE(line->RaiseLineEvent(0));
  ASSERT_TRUE(PumpUntilHangups(1));
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->systemCode, Outcome::DeviceGone().systemCode);
  EXPECT_EQ(seen->Message(), platform::SystemErrorText(Outcome::DeviceGone().systemCode));
}

TEST_F(HangupReason, AFailedWriteGivesItsOutcome) {
  // Scripted before the open, so the outcome is in place when the send worker makes its first
  // write.
  line->ScriptWrite({Outcome::Of(Status::Failed, test_support::AccessDeniedCode()), 0});
  OpenWatchingReasons();
  ASSERT_TRUE(comm->SendData("x", 1));
  ASSERT_TRUE(PumpUntilHangups(1));
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->Message(), platform::SystemErrorText(test_support::AccessDeniedCode()));
}

TEST_F(HangupReason, TheFirstWorkersReasonWins) {
  // The receive side fails first; the send side's failure afterwards is a consequence.
  line->ScriptWrite({Outcome::Of(Status::Failed, test_support::AccessDeniedCode()), 0});
  OpenWatchingReasons();
  ASSERT_TRUE(line->FinishPendingRead(Outcome::Of(Status::Failed, test_support::IoErrorCode())));
  // Waiting for the closing purge fixes the order of the two failures. Without it the workers
  // would race, and either reason could come first.
  ASSERT_TRUE(ReceiveWorkerEnded());
  ASSERT_TRUE(comm->SendData("x", 1));
  ASSERT_TRUE(SendWorkerEnded());
  // Both workers ask for a hang-up, so the handler runs twice and `seen` is overwritten by the
  // second call. It must still hold the read's code.
  ASSERT_TRUE(PumpUntilHangups(2));
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->systemCode, test_support::IoErrorCode());
}

TEST_F(HangupReason, AFailureThatEndsQuietlyLeavesNoReason) {
  OpenWatchingReasons();
  ASSERT_TRUE(line->FinishPendingRead(Outcome::Of(Status::InvalidHandle)));
  ASSERT_TRUE(ReceiveWorkerEnded());
  // There is no event to wait for, so the test pumps for a fixed time to give an unwanted request
  // the chance to arrive.
  PumpFor(*comm, 100ms);
  EXPECT_EQ(hangups, 0);
  EXPECT_FALSE(comm->HangupReason().has_value());
}

}  // namespace
}  // namespace serial_test
